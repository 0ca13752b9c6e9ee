import QtQuick
import Ovri

// A model maker's or service's logo in a square: the user's own picture (cut to a circle), the maker's
// mark for its own service, the brand's artwork that shows on the background it stands on, or its
// symbol in its colour. A brand's dark artwork is white or nearly so: it is drawn only on a dark
// background (the window's palette unless told otherwise), its light artwork everywhere else.
Item {
    id: logo

    required property string brand
    property real size: 14
    property bool onDarkBackground: Theme.isDark
    property url customImage: ""

    readonly property string artwork: BrandLogos.logoSource(brand, onDarkBackground)

    objectName: "brandLogo"
    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: brand

    Loader {
        anchors.centerIn: parent
        sourceComponent: logo.customImage.toString() !== "" ? customPicture
                       : BrandLogos.isMakersOwn(logo.brand) ? makersMark
                       : logo.artwork !== "" ? brandArtwork : fallbackSymbol
    }

    Component {
        id: customPicture
        Image {
            objectName: "customLogo"
            width: logo.size
            height: logo.size
            // Cut to a circle by the provider.
            source: "image://picture/fill/0.5/" + encodeURIComponent(logo.customImage.toString())
            sourceSize: Qt.size(logo.size * 2, logo.size * 2)
            asynchronous: true
            smooth: true
        }
    }

    Component {
        id: makersMark
        TavoMark {
            objectName: "makersMark"
            size: logo.size
        }
    }

    Component {
        id: brandArtwork
        Image {
            objectName: "brandArtwork"
            width: logo.size * 0.84
            height: logo.size * 0.84
            source: logo.artwork
            sourceSize: Qt.size(logo.size * 2, logo.size * 2)
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
    }

    // The symbols are outline drawings that fill their square; drawn in the square of a solid symbol of the
    // same type size (55 %), their lines thin to a pale trace, so they take the artwork's square.
    Component {
        id: fallbackSymbol
        SymbolIcon {
            objectName: "fallbackSymbol"
            symbol: BrandLogos.fallbackIcon(logo.brand)
            size: logo.size * 0.84
            color: BrandLogos.accentColor(logo.brand)
        }
    }
}
