pragma ComponentBehavior: Bound
import QtQuick
import Ovri

// A label whose characters rise and fall one after another, so a wave runs through it. Only the first
// characters of a long line wave; the rest stands still behind them. A line wider than `maximumWidth` is
// cut at its end with "…".
Row {
    id: wave

    required property string text
    property font font: AppFont.mono(13)
    property color color: Theme.colors.textSecondary
    // Below zero: as wide as the text.
    property real maximumWidth: -1

    objectName: "waveText"
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    WaveTextCharacters {
        id: characters
        text: wave.text
        font: wave.font
        maximumWidth: wave.maximumWidth
    }

    Repeater {
        model: characters.waving
        delegate: OvriText {
            id: character

            required property string modelData
            required property int index

            objectName: "waveCharacter"
            text: modelData
            font: wave.font
            color: wave.color
            elide: Text.ElideNone
            transform: Translate { id: shift; y: 1.5 }

            SequentialAnimation {
                running: wave.visible
                PauseAnimation { duration: 45 * character.index }
                SequentialAnimation {
                    loops: Animation.Infinite
                    NumberAnimation {
                        target: shift; property: "y"; from: 1.5; to: -2; duration: 700
                        easing.type: Easing.BezierSpline; easing.bezierCurve: [0.77, 0, 0.175, 1, 1, 1]
                    }
                    NumberAnimation {
                        target: shift; property: "y"; from: -2; to: 1.5; duration: 700
                        easing.type: Easing.BezierSpline; easing.bezierCurve: [0.77, 0, 0.175, 1, 1, 1]
                    }
                }
            }
        }
    }

    OvriText {
        objectName: "waveStillText"
        visible: characters.still.length > 0
        text: characters.still
        font: wave.font
        color: wave.color
        elide: Text.ElideNone
        y: 1.5
    }
}
