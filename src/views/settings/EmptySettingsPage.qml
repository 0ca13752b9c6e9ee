import QtQuick
import Ovri

// The page of a category whose settings come later: its title over one empty card.
SettingsPageFrame {
    SettingsCard {
        width: parent.width
        height: 60
    }
}
