import QtQuick
import Ovri

// A titled card of (action, keys) rows, a divider between each two.
SettingsCard {
    id: card

    required property string title
    required property var rows

    OvriText {
        width: card.width
        leftPadding: 18
        rightPadding: 18
        topPadding: 16
        bottomPadding: 10
        text: card.title
        font: AppFont.mono(14, Font.DemiBold)
    }

    Repeater {
        model: card.rows

        delegate: Column {
            required property var modelData
            required property int index
            width: card.width

            SeparatorLine {
                x: 18
                width: parent.width - 36
                visible: index > 0
            }

            ShortcutRow {
                width: parent.width
                action: modelData[0]
                keys: PlatformTerms.localized(modelData[1])
                isLast: index === card.rows.length - 1
            }
        }
    }
}
