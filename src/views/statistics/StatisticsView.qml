import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The statistics page of the settings: a header with the Usage and Cost tabs over a scrolling column of
// the active tab's cards. While it is shown it tells the tracker about the open chat once a second and moves
// the tokens-per-minute history on. The range and the tab start afresh each time the page is built.
Item {
    id: page

    property string activeTab: "Usage"

    objectName: "statisticsPage"

    StatisticsLiveFeed {
        id: liveFeed
        chat: ChatViewModel
        drivesHistory: true
        running: page.visible
    }

    StatisticsDateRange {
        id: dateRange
    }

    Item {
        id: header
        x: 28
        y: 28
        width: page.width - 56
        height: Math.max(titles.implicitHeight, tabSwitch.implicitHeight)

        Column {
            id: titles
            anchors.bottom: parent.bottom
            spacing: 4

            OvriText {
                objectName: "settingsPageTitle"
                text: "Statistics"
                font: AppFont.mono(20, Font.Bold)
            }
            OvriText {
                text: "View your usage statistics and activity."
                font: AppFont.sans(13)
                color: Theme.colors.textSecondary
            }
        }

        StatisticsTabSwitch {
            id: tabSwitch
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            activeTab: page.activeTab
            onChosen: tab => page.activeTab = tab
        }
    }

    Flickable {
        id: scroller
        objectName: "statisticsScroller"
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        width: page.width
        contentWidth: width
        contentHeight: tabContent.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

        Loader {
            id: tabContent
            x: 28
            width: scroller.width - 56
            sourceComponent: page.activeTab === "Usage" ? usageTab : costTab
        }
    }

    Component {
        id: usageTab
        StatisticsUsageTab { feed: liveFeed; range: dateRange }
    }
    Component {
        id: costTab
        StatisticsCostTab { range: dateRange }
    }
}
