import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The list column of the settings card: the title, the categories, the model providers and the local
// runners. A click selects a row's page; "+" and "Add provider" ask for the provider editor.
Item {
    id: sidebar

    required property SettingsPageSwitch pages
    // The title at the top, "Settings".
    readonly property alias heading: title.text
    signal addProviderRequested()

    SettingsSidebarModel { id: rows }

    OvriText {
        id: title
        x: 16
        y: 20
        width: sidebar.width - 32
        text: "Settings"
        font: AppFont.mono(20, Font.Bold)
    }

    Flickable {
        id: scroller
        anchors.top: title.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: sidebar.width
        contentWidth: width
        contentHeight: list.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ScrollsFocusIntoView {
            flickable: scroller
        }

        Column {
            id: list
            x: 8
            width: scroller.width - 16
            spacing: 2

            Repeater {
                model: sidebar.pages.mainCategories
                delegate: SettingsSidebarRow {
                    required property var modelData
                    width: list.width
                    categoryId: modelData.id
                    title: modelData.title
                    symbolName: modelData.icon
                    isBeta: modelData.isBeta
                    isSelected: sidebar.pages.selectedId === categoryId
                    onClicked: sidebar.pages.selectedId = categoryId
                }
            }

            Item {
                width: list.width
                height: 20 + header.height + 4

                Row {
                    id: header
                    x: 8
                    y: 20
                    width: parent.width - 16
                    height: addButton.height

                    OvriText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - addButton.width
                        text: "MODEL PROVIDERS"
                        font.family: AppFont.mono(10).family
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        font.letterSpacing: 0.8
                        color: Theme.colors.textTertiary
                    }

                    PressableButton {
                        id: addButton
                        objectName: "addCustomProviderButton"
                        text: "Add a custom provider"
                        toolTip: "Add a custom provider"
                        implicitWidth: 18
                        implicitHeight: 18
                        contentItem: Item {
                            SymbolIcon {
                                anchors.centerIn: parent
                                symbol: "plus"
                                size: 11
                                color: Theme.colors.textTertiary
                            }
                        }
                        onClicked: sidebar.addProviderRequested()
                    }
                }
            }

            Repeater {
                model: rows.hasTavoKey ? sidebar.pages.providerCategories : []
                delegate: SettingsSidebarRow {
                    required property var modelData
                    width: list.width
                    categoryId: modelData.id
                    title: modelData.title
                    symbolName: modelData.icon
                    isBeta: modelData.isBeta
                    isSelected: sidebar.pages.selectedId === categoryId
                    onClicked: sidebar.pages.selectedId = categoryId
                }
            }

            AddTavoRow {
                width: list.width
                visible: !rows.hasTavoKey
                onClicked: sidebar.addProviderRequested()
            }

            Repeater {
                model: rows.customProviders
                delegate: CustomProviderSidebarRow {
                    required property var modelData
                    width: list.width
                    selectionId: modelData.selectionId
                    title: modelData.title
                    isEnabled: modelData.isEnabled
                    brand: modelData.brand
                    customLogoSource: modelData.customLogoSource
                    isSelected: sidebar.pages.selectedId === selectionId
                    onClicked: sidebar.pages.selectedId = selectionId
                }
            }

            OvriText {
                leftPadding: 10
                rightPadding: 10
                topPadding: 12
                bottomPadding: 3
                text: "LOCAL"
                font: AppFont.mono(10, Font.Medium)
                color: Theme.colors.textTertiary
            }

            Repeater {
                model: rows.localRunners
                delegate: LocalBackendSidebarRow {
                    required property var modelData
                    width: list.width
                    selectionId: modelData.selectionId
                    title: modelData.title
                    symbolName: modelData.icon
                    tint: modelData.tint
                    isInstalled: modelData.isInstalled
                    isActive: modelData.isActive
                    isSelected: sidebar.pages.selectedId === selectionId
                    onClicked: sidebar.pages.selectedId = selectionId
                }
            }

            Item { width: 1; height: 12 }
        }
    }

    function refreshTavoKey() { rows.refreshTavoKey() }
}
