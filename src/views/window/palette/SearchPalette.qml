import QtQuick
import QtQuick.Controls.Basic as Basic
import Ovri

// The keyboard finder laid over the main window: a 560-wide card with one search field and the list of
// entries for what is typed. Up and Down move the highlight round the list, Return acts on it, a click
// acts on any row; Escape or a click on the backdrop closes it. Each opening starts empty with "New chat"
// highlighted (put it in a Loader active only while it shows).
DialogCard {
    id: palette

    property var viewModel: ChatViewModel
    // What screen readers call the palette and its field, as the magnifying glass says.
    readonly property string title: "Search"
    // The query as typed.
    property alias searchText: field.text

    signal closeRequested()
    signal newChatRequested()
    signal chatSelected(string conversationId)
    signal settingsPageRequested(var pageId)

    objectName: "searchPalette"
    width: 560
    padding: 0
    cardRadius: 16
    shadowBlur: 40
    shadowOffset: 16
    visible: true
    onClosed: closeRequested()
    onOpened: field.forceActiveFocus()

    enter: Transition {
        ParallelAnimation {
            NumberAnimation {
                property: "scale"
                from: 0.96
                to: 1
                duration: 160
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1]
            }
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 160
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1]
            }
        }
    }

    SearchPaletteModel {
        id: entries
        viewModel: palette.viewModel
        searchText: field.text
        onCloseRequested: palette.close()
        onNewChatRequested: palette.newChatRequested()
        onConversationChosen: (id) => palette.chatSelected(id)
        onSettingsPageChosen: (pageId) => palette.settingsPageRequested(pageId)
        onSelectedIndexChanged: {
            if (selectedIndex >= 0 && selectedIndex < count)
                results.positionViewAtIndex(selectedIndex, ListView.Contain)
        }
    }

    contentItem: Column {
        Item {
            width: parent.width
            height: 15 + field.implicitHeight + 15

            SymbolIcon {
                id: glass
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                symbol: "magnifyingglass"
                size: 17
                color: Theme.colors.textSecondary
            }

            OvriTextField {
                id: field
                objectName: "paletteSearchField"
                anchors.left: glass.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 0
                rightPadding: 0
                topPadding: 0
                bottomPadding: 0
                background: null
                font: AppFont.mono(17)
                placeholderText: "Search chats, settings, models…"
                Accessible.name: palette.title
                focus: true
                Keys.onUpPressed: entries.moveUp()
                Keys.onDownPressed: entries.moveDown()
                Keys.onReturnPressed: entries.activateSelection()
                Keys.onEnterPressed: entries.activateSelection()
            }
        }

        SeparatorLine {
            width: parent.width
        }

        ListView {
            id: results
            objectName: "paletteResults"
            width: parent.width
            height: Math.min(380, contentHeight + topMargin + bottomMargin)
            topMargin: 6
            bottomMargin: 6
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: entries

            delegate: Column {
                id: entry

                required property int index
                required property string itemId
                required property string icon
                required property string title
                required property var subtitle
                required property string sectionTitle

                width: results.width

                OvriText {
                    width: parent.width
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 10
                    bottomPadding: 4
                    visible: entry.sectionTitle !== ""
                    text: entry.sectionTitle
                    font: AppFont.mono(12, Font.DemiBold)
                    color: Theme.colors.textTertiary
                }

                PaletteRow {
                    objectName: "paletteRow"
                    width: parent.width
                    symbol: entry.icon
                    title: entry.title
                    subtitle: entry.subtitle
                    isSelected: entry.index === entries.selectedIndex
                    onClicked: entries.activate(entry.index)
                }
            }

            footer: Item {
                width: results.width
                height: entries.showsNoMatches ? 30 + noMatches.implicitHeight + 30 : 0

                OvriText {
                    id: noMatches
                    objectName: "paletteNoMatches"
                    y: 30
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    visible: entries.showsNoMatches
                    text: "No matches"
                    font: AppFont.mono(13)
                    color: Theme.colors.textTertiary
                }
            }

            Basic.ScrollBar.vertical: Basic.ScrollBar {}
        }
    }
}
