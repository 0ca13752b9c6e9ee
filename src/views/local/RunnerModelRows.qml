import QtQuick
import Ovri

// The runner's models, one row each (name over detail, "RUNNING" on the one our server serves, the trash
// button that asks first), divided after the first; the empty text when there are none.
Column {
    id: rows

    required property var models
    required property string emptyText

    signal deleteRequested(string recordId)

    OvriText {
        objectName: rows.objectName + "Empty"
        x: 16
        width: rows.width - 32
        visible: rows.models.length === 0
        bottomPadding: 16
        text: rows.emptyText
        font: AppFont.mono(13)
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    Repeater {
        model: rows.models

        delegate: Column {
            id: entry
            required property var modelData
            required property int index
            width: rows.width

            SeparatorLine {
                x: 16
                width: parent.width - 16
                visible: entry.index > 0
            }

            Row {
                x: 16
                width: parent.width - 32
                height: texts.implicitHeight + 20
                spacing: 10

                Column {
                    id: texts
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - (badge.visible ? badge.width + 10 : 0) - 38
                    spacing: 2

                    OvriText {
                        width: parent.width
                        text: entry.modelData.displayName
                        font: AppFont.mono(13, Font.Medium)
                    }

                    OvriText {
                        width: parent.width
                        text: entry.modelData.detail
                        font: AppFont.mono(11)
                        color: Theme.colors.textTertiary
                    }
                }

                Rectangle {
                    id: badge
                    objectName: "runningBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: entry.modelData.running
                    width: running.implicitWidth + 12
                    height: running.implicitHeight + 6
                    radius: 5
                    color: Theme.colors.backgroundSubtle

                    OvriText {
                        id: running
                        anchors.centerIn: parent
                        text: "RUNNING"
                        font: AppFont.mono(9, Font.Bold)
                        color: Theme.colors.textSecondary
                    }
                }

                PressableButton {
                    objectName: "deleteRunnerModel_" + entry.modelData.id
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    text: "Delete from this computer"
                    toolTip: PlatformTerms.localized("Delete from this Mac")
                    onClicked: rows.deleteRequested(entry.modelData.id)
                    contentItem: Item {
                        SymbolIcon {
                            anchors.centerIn: parent
                            symbol: "trash"
                            size: 13
                            color: Theme.colors.textSecondary
                        }
                    }
                }
            }
        }
    }

    Item { width: 1; height: 4; visible: rows.models.length > 0 }
}
