import QtQuick
import Ovri

// The Hugging Face source: the format toggle over the missing-runner card, the loading row, the listed
// repositories with the format's note, or the no-match text.
Column {
    id: section

    required property ModelLibraryModel library
    required property LocalRunnersModel runners

    signal showInstallGuide()

    spacing: 12

    CapsuleToggle {
        objectName: "formatToggle"
        compact: true
        rows: [{ value: "gguf", text: "GGUF" }, { value: "mlx", text: "MLX" }]
        selection: section.library.hfFormat
        onPicked: value => section.library.chooseFormat(value)
    }

    Loader {
        width: section.width
        active: section.library.hfBody === "missing"
        visible: active
        sourceComponent: MissingRunnerCard {
            runner: section.runners.runner(section.library.hfRunner)
            runners: section.runners
            onShowInstallGuide: section.showInstallGuide()
        }
    }

    Row {
        objectName: "trendingLoading"
        visible: section.library.hfBody === "loading"
        spacing: 10

        OvriSpinner {
            anchors.verticalCenter: parent.verticalCenter
            running: parent.visible
            size: 14
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Loading popular models from Hugging Face…"
            font: AppFont.mono(13)
            color: Theme.colors.textSecondary
        }
    }

    Column {
        width: section.width
        visible: section.library.hfBody === "results"
        spacing: 8

        OvriText {
            objectName: "hfHeader"
            text: section.library.hfHeader
            font: AppFont.mono(13, Font.DemiBold)
        }

        SettingsCard {
            width: section.width

            Repeater {
                model: section.library.hfRows

                delegate: HuggingFaceModelRow {
                    width: section.width
                    library: section.library
                }
            }
        }

        OvriText {
            width: section.width
            text: section.library.hfNote
            font: AppFont.sans(11)
            color: Theme.colors.textTertiary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
    }

    OvriText {
        objectName: "noMatchText"
        visible: section.library.hfBody === "noMatch"
        text: section.library.noMatchText
        font: AppFont.mono(13)
        color: Theme.colors.textSecondary
    }
}
