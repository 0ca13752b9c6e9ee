import QtQuick
import QtQuick.Templates as T
import Ovri

// The source toggle beside the search field; the field's text is the filter or name in the Ollama source
// and the query in the Hugging Face one.
Row {
    id: bar

    required property ModelLibraryModel library

    spacing: 10

    CapsuleToggle {
        objectName: "sourceToggle"
        anchors.verticalCenter: parent.verticalCenter
        rows: [{ value: "ollama", text: "Ollama" }, { value: "huggingFace", text: "Hugging Face" }]
        selection: bar.library.source
        onPicked: value => bar.library.source = value
    }

    Capsule {
        anchors.verticalCenter: parent.verticalCenter
        width: bar.width - x
        height: field.implicitHeight + 16
        color: Theme.colors.backgroundInput
        border.width: 1
        border.color: Theme.colors.borderSubtle

        SymbolIcon {
            id: glass
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            symbol: "magnifyingglass"
            size: 12
            color: Theme.colors.textTertiary
        }

        T.TextField {
            id: field
            objectName: "librarySearchField"
            anchors.left: glass.right
            anchors.leftMargin: 8
            anchors.right: spinner.visible ? spinner.left : parent.right
            anchors.rightMargin: spinner.visible ? 8 : 12
            anchors.verticalCenter: parent.verticalCenter
            // A template field has no size of its own: it is as tall as its line of text.
            implicitHeight: contentHeight + topPadding + bottomPadding
            font: AppFont.mono(13)
            color: Theme.colors.textPrimary
            selectByMouse: true
            selectionColor: Qt.rgba(Theme.accentColor.r, Theme.accentColor.g, Theme.accentColor.b, 0.35)
            text: bar.library.searchText
            Accessible.name: bar.library.searchPlaceholder
            onTextEdited: bar.library.searchText = text

            OvriText {
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: field.length === 0 && field.preeditText === ""
                text: bar.library.searchPlaceholder
                font: field.font
                color: Theme.colors.textTertiary
                Accessible.ignored: true
            }
        }

        OvriSpinner {
            id: spinner
            objectName: "searchSpinner"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            size: 12
            visible: bar.library.isSearchingHF
            running: visible
        }
    }
}
