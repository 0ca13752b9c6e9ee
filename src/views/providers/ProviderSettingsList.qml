import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The scrolling body of a provider page: the cards above the models card, the models card (header,
// rows, bottom edge) and the cards below it, 16 apart and 32 from the page's sides. It is one list so
// that a long model list builds only the rows in view.
ListView {
    id: list

    property Component cardsAbove: null
    property Component modelsHeader: null
    property Component cardsBelow: null

    signal favoriteClicked(string modelId)
    signal nicknameClicked(string modelId)
    signal removeClicked(string modelId)

    readonly property real cardWidth: width - leftMargin - rightMargin
    // Until the user scrolls, the page shows its top, also while the cards above the list settle.
    property bool scrolledByUser: false

    function keepTop() {
        if (!scrolledByUser)
            positionViewAtBeginning()
    }

    leftMargin: 32
    rightMargin: 32
    bottomMargin: 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 600
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
    onMovementStarted: scrolledByUser = true
    onModelChanged: keepTop()
    onCountChanged: keepTop()

    header: Column {
        width: list.cardWidth
        spacing: 16
        // Not while the header is still being made: positioning the view then would make the header a
        // second time, its cards drawn twice.
        onHeightChanged: if (list.headerItem === this) list.keepTop()

        Loader {
            width: parent.width
            sourceComponent: list.cardsAbove
        }

        Loader {
            width: parent.width
            sourceComponent: list.modelsHeader
        }
    }

    delegate: ProviderModelRow {
        width: list.cardWidth
        onFavoriteClicked: id => list.favoriteClicked(id)
        onNicknameClicked: id => list.nicknameClicked(id)
        onRemoveClicked: id => list.removeClicked(id)
    }

    footer: Column {
        width: list.cardWidth
        spacing: 16

        SettingsCardSlice {
            width: parent.width
            height: 10
            edge: "bottom"
        }

        Loader {
            width: parent.width
            sourceComponent: list.cardsBelow
        }
    }
}
