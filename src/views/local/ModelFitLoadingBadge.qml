import QtQuick
import Ovri

// In the fit badge's place while the download size is looked up.
Row {
    objectName: "fitLoadingBadge"
    spacing: 4

    OvriSpinner {
        anchors.verticalCenter: parent.verticalCenter
        size: 10
        color: Theme.colors.textTertiary
    }

    OvriText {
        anchors.verticalCenter: parent.verticalCenter
        text: "Checking fit…"
        font: AppFont.mono(10.5)
        color: Theme.colors.textTertiary
    }
}
