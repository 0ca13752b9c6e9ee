import QtQuick

Item {
    objectName: "markdownSpacer"
    width: parent ? parent.width : 0
    implicitHeight: 6
}
