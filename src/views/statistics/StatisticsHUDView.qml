import QtQuick
import Ovri

// The live statistics card: the engine of the open chat, the current rates and whether a reply is being
// generated. While shown it hands the tracker a snapshot of the chats every second and is redrawn then,
// so the rates fall back to zero once nothing streams.
Item {
    id: card

    objectName: "statisticsHUD"
    implicitWidth: lines.implicitWidth + 24
    implicitHeight: lines.implicitHeight + 20
    width: implicitWidth
    height: implicitHeight

    StatisticsLiveFeed {
        id: feed
        chat: ChatViewModel
        running: card.visible
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(Theme.colors.backgroundElevated.r, Theme.colors.backgroundElevated.g,
                       Theme.colors.backgroundElevated.b, 0.82)
        border.width: 1
        border.color: Theme.colors.borderSubtle

        CardShadow {
            cornerRadius: 12
            blur: 12
            offsetY: 4
        }
    }

    Column {
        id: lines
        x: 12
        y: 10
        spacing: 6

        OvriText {
            objectName: "hudEngine"
            text: StatisticsTracker.selectedEngine
            font: AppFont.mono(11, Font.DemiBold)
            maximumLineCount: 1
            width: Math.min(implicitWidth, 320)
        }
        OvriText {
            objectName: "hudRates"
            text: "RPM " + feed.liveRPM + " · TPM " + feed.liveTPM + " · " + feed.wholeTokensPerSecond + " tok/s"
            font: AppFont.mono(10)
            color: Theme.colors.textSecondary
        }
        OvriText {
            objectName: "hudState"
            text: StatisticsTracker.isGenerating ? "Generating…" : StatisticsTracker.connectionState
            font: AppFont.mono(10)
            color: !StatisticsTracker.isGenerating ? Theme.colors.textTertiary
                 : AppearanceSettings.accentColorId === "white" ? Theme.colors.textPrimary : Theme.accentText
        }
    }
}
