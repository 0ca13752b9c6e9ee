import QtQuick
import Ovri

// One service of the plugins page: a header that opens and closes the row, and while open the controls
// that connect or disconnect it. Everything it shows comes from the row of `rows` it is given.
Column {
    id: row

    required property PluginRowsModel rows
    // The row's roles (serverId, displayName, connectionState, …).
    required property var service
    required property bool isExpanded

    signal toggleRequested()

    objectName: "pluginRow_" + service.serverId

    PluginRowHeader {
        width: parent.width
        service: row.service
        isExpanded: row.isExpanded
        onClicked: row.toggleRequested()
    }

    // Opening and closing take 0.15 s, easing out, and the rows below follow; a change of the open part's
    // content (a new state) resizes it at once.
    Item {
        property real openness: row.isExpanded ? 1 : 0

        width: parent.width
        height: openPart.implicitHeight * openness
        visible: openness > 0
        clip: true

        Behavior on openness {
            NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
        }

        Column {
            id: openPart
            width: parent.width

            SeparatorLine {
                x: 16
                width: parent.width - 32
            }

            PluginConnectionControls {
                x: 16
                width: parent.width - 32
                topPadding: 16
                bottomPadding: 16
                rows: row.rows
                service: row.service
            }
        }
    }
}
