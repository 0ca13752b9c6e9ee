import QtQuick
import Ovri

// The plugins page: every service of the catalogue as a collapsible row in one card, in catalogue order.
// Which rows are open lives only as long as the page; every row starts closed.
SettingsPageFrame {
    id: page

    // Service id → true for the open rows.
    property var expandedIds: ({})

    function toggle(serverId) {
        const next = Object.assign({}, expandedIds)
        if (next[serverId])
            delete next[serverId]
        else
            next[serverId] = true
        expandedIds = next
    }

    title: "Plugins"
    description: "Connect outside services so models can read and act on your behalf, with your consent."

    PluginRowsModel { id: rowsModel }

    SettingsCard {
        width: parent.width

        Repeater {
            model: rowsModel

            delegate: Column {
                id: entry

                required property int index
                required property var model

                width: parent.width

                SeparatorLine {
                    width: parent.width
                    visible: entry.index > 0
                }

                PluginRow {
                    width: parent.width
                    rows: rowsModel
                    service: entry.model
                    isExpanded: page.expandedIds[entry.model.serverId] === true
                    onToggleRequested: page.toggle(entry.model.serverId)
                }
            }
        }
    }
}
