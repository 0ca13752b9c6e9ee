import QtQuick
import Ovri

// The settings overlay: a backdrop over the whole window and, centred on it, the 980 x 700 card with the
// list on the left and the selected page on the right. A click on the backdrop, Escape and the close
// button ask to close it; the host drops it then, so every opening starts afresh. It is a modal layer:
// nothing beneath it takes input while it is shown.
FocusScope {
    id: overlay

    // The page to open at; "general" when empty.
    property string initialSelectionId
    property bool appeared: false
    signal closeRequested()

    focus: true
    ModalLayer.open: true
    ModalLayer.onEscapePressed: overlay.closeRequested()
    Accessible.role: Accessible.Dialog
    Accessible.name: sidebar.heading
    Component.onCompleted: {
        appeared = true
        forceActiveFocus()
    }

    // Rows then set the selection; the binding only gives the first page.
    SettingsPageSwitch {
        id: pages
        selectedId: overlay.initialSelectionId !== "" ? overlay.initialSelectionId : "general"
    }

    MouseArea {
        objectName: "settingsBackdrop"
        anchors.fill: parent
        onClicked: overlay.closeRequested()

        Rectangle {
            anchors.fill: parent
            color: Theme.colors.backgroundOverlay
        }
    }

    Item {
        id: card
        objectName: "settingsCard"
        width: 980
        height: 700
        anchors.centerIn: parent
        scale: overlay.appeared ? 1 : 0.96
        opacity: overlay.appeared ? 1 : 0

        Behavior on scale { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }

        // Clicks inside the card never reach the backdrop.
        MouseArea { anchors.fill: parent }

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.colors.backgroundPrimary

            CardShadow {
                cornerRadius: 16
                blur: 40
                offsetY: 16
                color: FixedColors.cardShadow
            }
        }

        Rectangle {
            id: listBackground
            width: 230
            height: card.height
            radius: 16
            color: Theme.colors.backgroundSidebar

            Rectangle {
                anchors.right: parent.right
                width: 16
                height: parent.height
                color: parent.color
            }
        }

        SeparatorLine {
            x: 229
            vertical: true
            height: card.height
        }

        SettingsSidebar {
            id: sidebar
            width: 229
            height: card.height
            pages: pages
            onAddProviderRequested: providerEditor.open()
        }

        SettingsPageArea {
            x: 230
            width: card.width - 230
            height: card.height
            pages: pages
        }

        PressableButton {
            objectName: "settingsCloseButton"
            text: "Close"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 14
            implicitWidth: 26
            implicitHeight: 26
            contentItem: Item {
                Rectangle {
                    anchors.fill: parent
                    radius: 13
                    color: Theme.colors.backgroundSubtle
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    symbol: "xmark"
                    size: 12
                    color: Theme.colors.textSecondary
                }
            }
            onClicked: overlay.closeRequested()
        }

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: Theme.colors.borderSubtle
        }
    }

    // The editor that adds a custom provider, loaded from its file when it is asked for (opening the
    // settings need not load it); its link to the Tavo service opens that page.
    Loader {
        id: providerEditor
        active: false

        function open() {
            setSource(Qt.resolvedUrl("../providers/CustomProviderEditorSheet.qml"), { offersTavo: true, visible: true })
            active = true
        }
    }

    Connections {
        target: providerEditor.item
        function onWantsTavo() {
            pages.selectedId = "tavo"
            providerEditor.item.close()
        }
        function onClosed() {
            providerEditor.active = false
            sidebar.refreshTavoKey()
        }
    }
}
