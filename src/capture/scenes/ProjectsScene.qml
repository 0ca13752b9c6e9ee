import QtQuick
import Ovri

// The projects page as the detail area shows it.
ProjectsView {
    implicitHeight: 420
}
