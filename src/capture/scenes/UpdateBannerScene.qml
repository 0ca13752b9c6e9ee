import QtQuick
import Ovri

// The update banner in each state of an update: offered with release notes, downloading before and
// after its size is known, installing, restarting, and failed with a long message.
Rectangle {
    implicitHeight: grid.implicitHeight + 80
    color: Theme.colors.backgroundPrimary

    Grid {
        id: grid
        x: 30
        y: 40
        columns: 2
        columnSpacing: 30
        rowSpacing: 50

        UpdateBanner {
            version: "2026.2.0"
            releaseNotes: "• Faster start on large chat histories\n• The model picker remembers your last search\n"
                          + "• Fixes a crash when a provider sends an empty reply\n• Smoother streaming of long code "
                          + "blocks\n• New keyboard shortcut for the search palette\n• Many small fixes"
            updateState: "idle"
        }
        UpdateBanner {
            version: "2026.2.0"
            updateState: "downloading"
        }
        UpdateBanner {
            version: "2026.2.0"
            updateState: "downloading"
            fraction: 0.426
        }
        UpdateBanner {
            version: "2026.2.0"
            updateState: "installing"
        }
        UpdateBanner {
            version: "2026.2.0"
            updateState: "relaunching"
        }
        UpdateBanner {
            version: "2026.2.0"
            releaseNotes: "Fixes for the update banner."
            updateState: "failed"
            failureMessage: "Download failed — The server did not send the update (status 503). Check your "
                            + "connection and try again; the offer stays until you update or put it off."
        }
    }
}
