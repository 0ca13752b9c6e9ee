import QtQuick
import Ovri

// A card of the statistics page: a settings card around a column of its children, padded on all sides.
Item {
    id: card

    property real spacing: 12
    property real padding: 14
    default property alias body: column.data

    implicitHeight: column.implicitHeight + 2 * padding

    SettingsCard {
        anchors.fill: parent
    }

    Column {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: card.spacing
    }
}
