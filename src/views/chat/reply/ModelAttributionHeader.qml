import QtQuick
import Ovri

// The model that wrote a reply: its maker's logo and its name (the user's nickname when there is one).
Row {
    id: header

    required property string modelId
    required property string modelName

    objectName: "modelAttributionHeader"
    spacing: 6

    ModelAttribution {
        id: attribution
        modelId: header.modelId
        modelName: header.modelName
    }

    BrandLogoView {
        anchors.verticalCenter: parent.verticalCenter
        brand: attribution.brand
        size: 14
    }

    OvriText {
        objectName: "modelName"
        anchors.verticalCenter: parent.verticalCenter
        text: attribution.name
        font: AppFont.mono(11, Font.Medium)
        color: Theme.colors.textTertiary
    }
}
