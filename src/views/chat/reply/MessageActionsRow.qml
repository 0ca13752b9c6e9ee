import QtQuick
import Ovri

// The actions under a finished reply: copy its answer, rate it good or bad, and, under the chat's last
// reply only, regenerate it. The rating and the copied mark are the view's own and are not kept.
Row {
    id: actions

    required property string content
    property int reaction: 0 // 1 good, -1 bad, 0 none
    property bool offersRegenerate: true
    // One of the actions has the focus, and it came from the keyboard.
    readonly property bool holdsFocus: copyAction.visualFocus || goodAction.visualFocus || badAction.visualFocus
                                       || regenerateAction.visualFocus

    signal regenerateRequested()

    objectName: "messageActions"
    spacing: 2
    topPadding: 2

    CopyFeedback {
        id: copyFeedback
    }

    ActionIcon {
        id: copyAction
        objectName: "copyReplyButton"
        systemName: copyFeedback.copied ? "checkmark" : "doc.on.doc"
        text: "Copy"
        toolTip: "Copy"
        onClicked: copyFeedback.copy(actions.content)
    }
    ActionIcon {
        id: goodAction
        objectName: "goodResponseButton"
        systemName: actions.reaction === 1 ? "hand.thumbsup.fill" : "hand.thumbsup"
        text: "Good response"
        toolTip: "Good response"
        checked: actions.reaction === 1
        onClicked: actions.reaction = actions.reaction === 1 ? 0 : 1
    }
    ActionIcon {
        id: badAction
        objectName: "badResponseButton"
        systemName: actions.reaction === -1 ? "hand.thumbsdown.fill" : "hand.thumbsdown"
        text: "Bad response"
        toolTip: "Bad response"
        checked: actions.reaction === -1
        onClicked: actions.reaction = actions.reaction === -1 ? 0 : -1
    }
    ActionIcon {
        id: regenerateAction
        objectName: "regenerateButton"
        visible: actions.offersRegenerate
        systemName: "arrow.clockwise"
        text: "Regenerate"
        toolTip: "Regenerate"
        onClicked: actions.regenerateRequested()
    }
}
