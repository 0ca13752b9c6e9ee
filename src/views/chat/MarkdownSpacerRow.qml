import QtQuick

Item {
    objectName: "markdownSpacer"
    implicitHeight: 6
}
