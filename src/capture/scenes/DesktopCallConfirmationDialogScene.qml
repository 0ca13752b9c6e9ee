import QtQuick
import Ovri

DialogBackdrop {
    DesktopCallConfirmationDialog {
        visible: true
        call: ({summary: "Run a shell command in ~/Projects/site", detail: "npm run build && rsync -av dist/ server:/var/www/site/"})
    }
}
