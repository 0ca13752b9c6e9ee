import QtQuick
import QtQuick.Window

Window {
    id: window
    minimumWidth: 800
    minimumHeight: 600
    width: 1100
    height: 760
    visible: true
    title: "Ovri"
    color: "#1c1c1e"
}
