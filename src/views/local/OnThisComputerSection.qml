import QtQuick
import Ovri

// The models on this computer: Ollama's, then those added for llama.cpp and MLX, in one card; a line of
// text when there are none.
Column {
    id: section

    required property ModelLibraryModel library

    spacing: 8
    topPadding: 10

    Row {
        spacing: 6

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "laptopcomputer"
            size: 12
            color: Theme.colors.textSecondary
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            text: PlatformTerms.localized("On this Mac")
            font: AppFont.mono(14, Font.DemiBold)
        }
    }

    OvriText {
        objectName: "nothingOnThisComputer"
        width: section.width
        visible: section.library.localRecords.length === 0
        text: "Nothing yet — download a model above and it appears here, ready to chat."
        font: AppFont.mono(12)
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    SettingsCard {
        objectName: "localModelsCard"
        width: section.width
        visible: section.library.localRecords.length > 0

        Repeater {
            model: section.library.localRecords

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

                LocalModelRow {
                    width: parent.width
                    library: section.library
                    record: entry.modelData
                }
            }
        }
    }
}
