import QtQuick
import Ovri

// A "Model Page" window, opened for a web address. The page itself arrives with the model pages; until
// then the window shows the address it was opened for (nothing when it has none). It keeps the dark
// palette whatever the theme.
Window {
    id: page

    required property url url

    objectName: "modelPageWindow"
    width: 920
    height: 720
    visible: true
    title: "Model Page"
    color: Theme.dark.backgroundPrimary

    Text {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WrapAnywhere
        text: page.url.toString()
        font: AppFont.mono(13)
        color: Theme.dark.textSecondary
    }
}
