pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Qt.labs.qmlmodels
import Ovri

// The picker's popover: the search field, then the list of models or the state that takes its place
// (loading, the error with "Retry", no models at all, no match). Down from the field and Up and Down in
// the list move from model to model; whatever is typed goes to the field.
Rectangle {
    id: content

    required property ModelPickerModel picker

    objectName: "modelPickerPopoverContent"
    implicitWidth: 340
    implicitHeight: 480
    color: Theme.colors.backgroundPopover
    Accessible.role: Accessible.Dialog
    Accessible.name: "Models"
    Keys.onUpPressed: event => event.accepted = navigation.move(-1)
    Keys.onDownPressed: event => event.accepted = navigation.move(1)
    Keys.onPressed: event => {
        if (field.activeFocus || event.text === "" || event.text < " " || event.text === "\u007f")
            return
        field.forceActiveFocus(Qt.ShortcutFocusReason)
        field.insert(field.cursorPosition, event.text)
        content.picker.searchText = field.text
        event.accepted = true
    }

    // Each showing puts the focus in the field (and fetches when nothing is listed).
    function shown() {
        field.forceActiveFocus()
        content.picker.popoverShown()
    }

    Rectangle {
        id: searchBar
        x: 12
        y: 12
        width: parent.width - 24
        height: field.implicitHeight + 20
        radius: 12
        color: Theme.colors.backgroundInputSecondary
        border.width: 1
        border.color: Theme.colors.borderSubtle

        SymbolIcon {
            id: glass
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            symbol: "magnifyingglass"
            size: 13
            color: Theme.colors.textTertiary
        }
        TextField {
            id: field
            objectName: "modelSearchField"
            anchors.left: glass.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            padding: 0
            background: null
            placeholderText: "Search models..."
            placeholderTextColor: Theme.colors.textTertiary
            color: Theme.colors.textPrimary
            selectionColor: Theme.accentColor
            font: AppFont.mono(14)
            text: content.picker.searchText
            onTextEdited: content.picker.searchText = text
            Accessible.name: "Search models"
        }
    }

    Item {
        id: body
        anchors.top: searchBar.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Column {
            objectName: "modelsLoadingState"
            anchors.centerIn: parent
            visible: content.picker.body === ModelPickerModel.Loading
            spacing: 12

            OvriSpinner {
                anchors.horizontalCenter: parent.horizontalCenter
                running: parent.visible
            }
            Text {
                text: "Loading models…"
                font: AppFont.mono(13)
                color: Theme.colors.textSecondary
            }
        }

        PickerErrorState {
            objectName: "modelsErrorState"
            anchors.centerIn: parent
            width: parent.width
            visible: content.picker.body === ModelPickerModel.Error
            errorText: content.picker.loadError
            onRetry: content.picker.retry()
        }

        Text {
            objectName: "modelsEmptyCatalogState"
            anchors.centerIn: parent
            visible: content.picker.body === ModelPickerModel.EmptyCatalog
            text: "No models available"
            font: AppFont.mono(13)
            color: Theme.colors.textSecondary
        }

        Text {
            objectName: "modelsNoMatchState"
            anchors.centerIn: parent
            visible: content.picker.body === ModelPickerModel.NoMatch
            text: "No models match your search"
            font: AppFont.mono(13)
            color: Theme.colors.textSecondary
        }

        ListView {
            id: list
            objectName: "modelPickerList"
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            bottomMargin: 10
            visible: content.picker.body === ModelPickerModel.List
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // Up and Down go on to the popover's own keys, which move the focus from control to control.
            keyNavigationEnabled: false
            model: content.picker
            ScrollBar.vertical: ScrollBar {}

            ListKeyNavigation {
                id: navigation
                list: list
                above: field
            }

            delegate: DelegateChooser {
                role: "kind"
                DelegateChoice {
                    roleValue: ModelPickerModel.FavoritesHeader
                    FavoritesSectionHeader { width: ListView.view.width }
                }
                DelegateChoice {
                    roleValue: ModelPickerModel.LocalHeader
                    LocalSectionHeader { width: ListView.view.width }
                }
                DelegateChoice {
                    roleValue: ModelPickerModel.ImageHeader
                    ImageGenerationSectionHeader { width: ListView.view.width }
                }
                DelegateChoice {
                    roleValue: ModelPickerModel.Divider
                    PickerDivider { width: ListView.view.width }
                }
                DelegateChoice {
                    roleValue: ModelPickerModel.Note
                    PickerNote { width: ListView.view.width }
                }
                DelegateChoice {
                    roleValue: ModelPickerModel.TavoError
                    PickerErrorState {
                        required property string text
                        width: ListView.view.width
                        topPadding: 14
                        bottomPadding: 10
                        errorText: text
                        onRetry: content.picker.retry()
                    }
                }
                DelegateChoice {
                    roleValue: ModelPickerModel.ProviderHeader
                    ProviderGroupHeader {
                        required property string groupKey
                        required property string settingsSelectionId
                        width: ListView.view.width
                        onToggleCollapsed: content.picker.toggleCollapsed(groupKey)
                        onOpenSettings: content.picker.openSettings(settingsSelectionId)
                    }
                }
                DelegateChoice {
                    roleValue: ModelPickerModel.Model
                    MinimalModelRow {
                        width: ListView.view.width
                        onSelected: content.picker.choose(modelId)
                        onFavoriteToggled: content.picker.toggleFavorite(modelId)
                    }
                }
            }
        }
    }
}
