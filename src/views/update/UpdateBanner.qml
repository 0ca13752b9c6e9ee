import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The floating card of an offered update: the version and its notes, then either the actions (put off,
// "Update Now"), the progress of download (which can be stopped), installation and restart, or the
// failure with a retry.
RoundedPanel {
    id: banner

    property string version
    property string releaseNotes
    // "idle", "downloading", "installing", "relaunching" or "failed".
    property string updateState: "idle"
    property var fraction
    property string failureMessage

    signal updateNowRequested()
    signal notNowRequested()
    signal cancelRequested()

    readonly property UpdateBannerContent content: UpdateBannerContent {
        state: banner.updateState
        fraction: banner.fraction
    }

    objectName: "updateBanner"
    width: 400
    implicitHeight: column.implicitHeight + 40
    radius: 18
    Accessible.role: Accessible.AlertMessage
    Accessible.name: "Ovri " + version + ", " + content.statusLine

    CardShadow {
        cornerRadius: banner.radius
        blur: 28
        offsetY: 10
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    CardShadow {
        cornerRadius: banner.radius
        blur: 6
        offsetY: 2
        color: Qt.rgba(0, 0, 0, 0.18)
    }

    Column {
        id: column
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 16

        UpdateBannerHeader {
            width: parent.width
            version: banner.version
            content: banner.content
            onNotNowRequested: banner.notNowRequested()
        }

        UpdateReleaseNotes {
            width: parent.width
            visible: banner.releaseNotes.length > 0
            notes: banner.releaseNotes
        }

        SeparatorLine {
            width: parent.width
        }

        // Each state has its own progress row, so a new state shows its fill at once.
        Loader {
            width: parent.width
            active: banner.content.showsProgress
            visible: active
            sourceComponent: UpdateProgressRow {
                fill: banner.content.progressFill
                label: banner.content.progressLabel
                animatesFill: banner.updateState === "downloading"
                cancellable: banner.content.offersCancel
                onCancelRequested: banner.cancelRequested()
            }
        }

        // After a failure, its message above the actions.
        Column {
            width: parent.width
            visible: banner.content.offersActions
            spacing: 12

            OvriText {
                objectName: "updateFailureMessage"
                width: parent.width
                visible: banner.updateState === "failed"
                text: banner.failureMessage
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                font: AppFont.sans(12)
                color: Theme.colors.destructive
            }

            Item {
                width: parent.width
                height: updateNow.implicitHeight

                AccentButton {
                    id: updateNow
                    objectName: "updateNowButton"
                    anchors.right: parent.right
                    text: "Update Now"
                    pressFeedback: true
                    leftPadding: 18
                    rightPadding: 18
                    topPadding: 9
                    bottomPadding: 9
                    onClicked: banner.updateNowRequested()
                }
            }
        }
    }
}
