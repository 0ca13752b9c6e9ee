import QtQuick
import Ovri

Item {
    objectName: "markdownRule"
    implicitHeight: 25

    Rectangle {
        y: 12
        width: parent.width
        height: 1
        color: Theme.colors.borderSubtle
    }
}
