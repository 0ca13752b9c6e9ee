import QtQuick
import Ovri

Item {
    objectName: "markdownRule"
    width: parent ? parent.width : 0
    implicitHeight: 25

    Rectangle {
        y: 12
        width: parent.width
        height: 1
        color: Theme.colors.borderSubtle
    }
}
