import QtQuick
import Ovri

// The reply's reasoning in a collapsible "Thinking" section. It starts collapsed and only the user opens
// or closes it; while the reasoning still arrives its label waves.
Column {
    id: disclosure

    required property string reasoning
    required property bool isInProgress
    property bool isExpanded: false

    objectName: "thinkingDisclosure"
    topPadding: 4
    bottomPadding: 4

    PressableButton {
        id: header
        objectName: "thinkingHeader"
        width: disclosure.width
        text: "Thinking"
        pressFeedback: false
        focusRingRadius: 6
        Accessible.role: Accessible.ButtonDropDown
        onClicked: disclosure.isExpanded = !disclosure.isExpanded

        contentItem: Item {
            implicitHeight: label.implicitHeight
            Row {
                id: label
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "chevron.right"
                    size: 10
                    color: Theme.colors.textTertiary
                    rotation: disclosure.isExpanded ? 90 : 0
                    Behavior on rotation { RotationAnimator { duration: 160; easing.type: Easing.OutQuad } }
                }
                Loader {
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: disclosure.isInProgress ? wavingLabel : stillLabel
                }
            }
        }
    }

    Component {
        id: wavingLabel
        WaveText { text: "Thinking…"; font: AppFont.mono(13); color: Theme.colors.textSecondary }
    }
    Component {
        id: stillLabel
        OvriText { text: "Thinking"; font: AppFont.mono(13); color: Theme.colors.textSecondary }
    }

    // The body stays while it fades and moves away after the section is closed.
    Loader {
        id: body
        active: disclosure.isExpanded || (item !== null && item.shown > 0)
        width: disclosure.width
        sourceComponent: ThinkingBody {
            reasoning: disclosure.reasoning
            open: disclosure.isExpanded
        }
    }
}
