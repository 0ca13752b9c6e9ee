import QtQuick
import Ovri

// One curated category: its header (name, count, chevron; a click opens or closes it unless a search is
// typed) and, while open, its models in a card.
Column {
    id: section

    required property ModelLibraryModel library
    // {category, count, expanded, canToggle, models}
    required property var modelData

    objectName: "category_" + modelData.category
    spacing: 8

    PressableButton {
        objectName: "categoryHeader_" + section.modelData.category
        width: section.width
        text: section.modelData.category
        enabled: section.modelData.canToggle
        pressFeedback: false
        focusRingRadius: 6
        onClicked: section.library.toggleCategory(section.modelData.category)

        contentItem: Row {
            spacing: 6

            OvriText {
                anchors.verticalCenter: parent.verticalCenter
                text: section.modelData.category
                font: AppFont.mono(13, Font.DemiBold)
            }

            OvriText {
                objectName: "categoryCount"
                anchors.verticalCenter: parent.verticalCenter
                text: section.modelData.count
                font: AppFont.mono(11)
                color: Theme.colors.textTertiary
            }
        }

        SymbolIcon {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.right"
            size: 10
            color: Theme.colors.textTertiary
            rotation: section.modelData.expanded ? 90 : 0
            Behavior on rotation { RotationAnimator { duration: 150; easing.type: Easing.OutQuad } }
        }
    }

    SettingsCard {
        width: section.width
        visible: section.modelData.expanded

        Repeater {
            model: section.modelData.models

            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                width: section.width

                SeparatorLine {
                    x: 16
                    width: parent.width - 16
                    visible: entry.index > 0
                }

                OllamaModelRow {
                    x: 16
                    width: parent.width - 32
                    height: implicitHeight + 22
                    library: section.library
                    name: entry.modelData.name
                    approxSize: entry.modelData.approxSize
                    blurb: entry.modelData.blurb
                    brand: entry.modelData.brand
                    sizeBytes: entry.modelData.sizeBytes
                }
            }
        }
    }
}
