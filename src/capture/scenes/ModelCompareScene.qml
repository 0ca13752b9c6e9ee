import QtQuick
import Ovri

// The comparison screen at the size of the main window's detail area.
ModelCompareView {
    implicitHeight: 640
}
