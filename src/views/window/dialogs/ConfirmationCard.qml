import QtQuick
import QtQuick.Layouts
import Ovri

// The card through which an agent tool asks before it acts: a warning header, the request, and the
// answers at the bottom. A click on the backdrop or Escape answers as the deny button does; no key allows.
DialogCard {
    id: card

    // The title it shows, which names the dialog for screen readers.
    property string title
    default property alias content: body.data
    // The answer buttons, left to right.
    property alias buttons: buttonRow.data
    // The designed width; the card grows only where its answer buttons need more room.
    property real designedWidth: 440

    // The backdrop was clicked.
    signal dismissed()

    width: Math.max(designedWidth, buttonRow.implicitWidth + leftPadding + rightPadding)
    onClosed: dismissed()

    ColumnLayout {
        objectName: "confirmationCard"
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 14
            spacing: 10

            SymbolIcon {
                symbol: "exclamationmark.triangle.fill"
                color: FixedColors.systemOrange
                size: 16
            }

            OvriText {
                objectName: "confirmationTitle"
                Layout.fillWidth: true
                text: card.title
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                font: AppFont.mono(18, Font.DemiBold)
            }
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 0
        }

        RowLayout {
            id: buttonRow
            Layout.fillWidth: true
            spacing: 10
        }
    }
}
