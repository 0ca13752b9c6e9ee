import QtQuick
import Ovri

// The Ollama source: the missing-runner card while Ollama is not installed; else the typed name's row,
// the curated categories and the footnote.
Column {
    id: section

    required property ModelLibraryModel library
    required property LocalRunnersModel runners

    signal showInstallGuide()

    spacing: 16

    MissingRunnerCard {
        width: section.width
        visible: !section.library.ollamaInstalled
        runner: section.runners.runner("ollama")
        runners: section.runners
        onShowInstallGuide: section.showInstallGuide()
    }

    SettingsCard {
        objectName: "customPullRow"
        width: section.width
        visible: section.library.ollamaInstalled && section.library.customPullName !== ""

        OllamaModelRow {
            x: 14
            width: section.width - 28
            height: implicitHeight + 28
            library: section.library
            name: section.library.customPullName
            brand: section.library.brandFor(section.library.customPullName)
        }
    }

    Repeater {
        model: section.library.ollamaInstalled ? section.library.curatedSections : []

        delegate: CuratedCategorySection {
            width: section.width
            library: section.library
        }
    }

    OvriText {
        width: section.width
        visible: section.library.ollamaInstalled
        text: section.library.footnote
        font: AppFont.sans(11)
        color: Theme.colors.textTertiary
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
}
