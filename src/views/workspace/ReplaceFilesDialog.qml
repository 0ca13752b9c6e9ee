import QtQuick
import QtQuick.Layouts
import Ovri

// Asks before an export replaces files that are already in the chosen folder, naming each of them.
ActionDialog {
    id: dialog

    required property var paths

    objectName: "replaceFilesDialog"
    title: paths.length === 1 ? "Replace 1 file?" : "Replace " + paths.length + " files?"
    confirmTitle: "Replace"
    confirmStyle: "destructive"

    OvriText {
        Layout.fillWidth: true
        Layout.bottomMargin: 10
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        text: dialog.paths.length === 1 ? "The chosen folder already holds this file; saving replaces it:"
                                        : "The chosen folder already holds these files; saving replaces them:"
        font: AppFont.sans(14)
        color: Theme.colors.textSecondary
    }

    OvriText {
        objectName: "replacedPaths"
        Layout.fillWidth: true
        Layout.maximumHeight: 220
        clip: true
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        text: dialog.paths.join("\n")
        font: AppFont.mono(12)
    }
}
