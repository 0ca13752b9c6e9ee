import QtQuick
import Ovri

// The banner's header: the state's symbol in an accent-tinted circle, "Ovri" and the version over the
// status line, and the close control while the user can put the update off.
Item {
    id: header

    required property string version
    required property UpdateBannerContent content

    signal notNowRequested()

    implicitHeight: 40

    Rectangle {
        id: icon
        width: 40
        height: 40
        radius: 20
        color: Qt.rgba(Theme.accentColor.r, Theme.accentColor.g, Theme.accentColor.b, 0.16)

        SymbolIcon {
            id: symbol
            objectName: "updateBannerSymbol"
            anchors.centerIn: parent
            symbol: header.content.symbol
            size: 16
            color: Theme.accentColor
        }

        // One bounce when the update turns to the restart.
        SequentialAnimation {
            id: bounce
            NumberAnimation { target: symbol; property: "scale"; to: 1.3; duration: 140; easing.type: Easing.OutQuad }
            NumberAnimation { target: symbol; property: "scale"; to: 1; duration: 220; easing.type: Easing.OutBack }
        }

        Connections {
            target: header.content
            function onChanged() {
                if (header.content.state === "relaunching" && !bounce.running && symbol.scale === 1)
                    bounce.start()
            }
        }
    }

    Column {
        anchors.left: icon.right
        anchors.leftMargin: 14
        anchors.right: close.visible ? close.left : parent.right
        anchors.rightMargin: close.visible ? 14 : 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        OvriText {
            objectName: "updateBannerTitle"
            width: parent.width
            text: "Ovri " + header.version
            font: AppFont.mono(16, Font.DemiBold)
            color: Theme.colors.textPrimary
        }

        OvriText {
            objectName: "updateBannerStatus"
            width: parent.width
            text: header.content.statusLine
            font: AppFont.mono(12, Font.Medium)
            color: Theme.colors.textTertiary
        }
    }

    PressableButton {
        id: close
        objectName: "updateNotNowButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        visible: header.content.offersActions
        text: "Not now"
        toolTip: "Not now — you can update later from Settings → General"
        focusRingRadius: 6
        onClicked: header.notNowRequested()

        contentItem: Item {
            SymbolIcon {
                anchors.centerIn: parent
                symbol: "xmark"
                size: 11
                color: Theme.colors.textTertiary
            }
        }
    }
}
