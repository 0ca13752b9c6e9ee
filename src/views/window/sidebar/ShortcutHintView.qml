import QtQuick
import Ovri

// A keyboard shortcut as a hint at the end of a row: its last key and what comes before it ("Ctrl+" and
// "K"), 6 apart, in mono 12 `textTertiary`, with no cap drawn around them.
Row {
    id: hint

    property string shortcut

    readonly property var glyphs: {
        const characters = Array.from(shortcut);
        if (characters.length === 0)
            return [];
        const last = characters.pop();
        return characters.length > 0 ? [characters.join(""), last] : [last];
    }

    spacing: 6

    Repeater {
        model: hint.glyphs

        OvriText {
            required property string modelData
            anchors.verticalCenter: parent.verticalCenter
            text: modelData
            font: AppFont.mono(12)
            color: Theme.colors.textTertiary
        }
    }
}
