import QtQuick
import QtQuick.Layouts
import Ovri

// The editor's company: the brand dropdown and, for a brand with a known address, the note that the
// connection details are filled in.
ColumnLayout {
    id: section

    required property CustomProviderEditorModel editor

    spacing: 6

    EditorFieldLabel { text: "Provider" }

    BrandPickerDropdown {
        objectName: "brandPicker"
        Layout.fillWidth: true
        brands: section.editor.sortedBrands
        selection: section.editor.brand
        onPicked: brand => section.editor.chooseBrand(brand)
    }

    Row {
        visible: section.editor.hasKnownBaseURL
        spacing: 5

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "checkmark.circle.fill"
            size: 11
            color: Theme.colors.textTertiary
        }

        OvriText {
            objectName: "connectionNote"
            text: section.editor.connectionNote
            font: AppFont.mono(11)
            color: Theme.colors.textTertiary
        }
    }
}
