import QtQuick
import Ovri

// The page of the current selection. A page is built afresh whenever its identity changes (another
// category, another custom provider) and kept while it stays (one runner page serves all three runners).
// Each page is loaded from its file when it is shown, so opening the settings loads only the first page
// and not the types of every other one.
Item {
    id: area

    required property SettingsPageSwitch pages
    // Changes only when the identity does, so an unchanged identity keeps its page.
    readonly property string identity: pages.pageIdentity

    // The file of each page, from this folder; pages of other parts of the application that are not built
    // yet show their title.
    function pageFile(page) {
        switch (page) {
        case SettingsPageSwitch.Page.instructions: return "CustomInstructionsSettingsView.qml"
        case SettingsPageSwitch.Page.memory: return "MemorySettingsView.qml"
        case SettingsPageSwitch.Page.plugins: return "../mcp/PluginsSettingsView.qml"
        case SettingsPageSwitch.Page.appearance: return "AppearanceSettingsView.qml"
        case SettingsPageSwitch.Page.shortcuts: return "ShortcutsSettingsView.qml"
        case SettingsPageSwitch.Page.privacy: return "PrivacySettingsView.qml"
        case SettingsPageSwitch.Page.hardware: return "HardwareSettingsView.qml"
        case SettingsPageSwitch.Page.general: return "GeneralSettingsView.qml"
        case SettingsPageSwitch.Page.statistics: return "../statistics/StatisticsView.qml"
        case SettingsPageSwitch.Page.tavo: return "../providers/TavoProviderSettingsPage.qml"
        case SettingsPageSwitch.Page.customProvider: return "../providers/CustomProviderDetailPage.qml"
        case SettingsPageSwitch.Page.computer: return "../computer/ComputerControlSettingsView.qml"
        case SettingsPageSwitch.Page.localServer: return "../server/LocalAPIServerSettingsView.qml"
        case SettingsPageSwitch.Page.imageProviders: return "../images/ImageProvidersSettingsView.qml"
        case SettingsPageSwitch.Page.localRunner: return "../local/LocalRunnerSettingsView.qml"
        default: return "EmptySettingsPage.qml"
        }
    }

    // What a page is made with: the connection or runner it shows, or the title of a page not built yet.
    function pageProperties(page) {
        switch (page) {
        case SettingsPageSwitch.Page.customProvider: return { connectionId: area.pages.customProviderId }
        case SettingsPageSwitch.Page.localRunner: return { backend: area.pages.localBackend }
        default: return pageFile(page) === "EmptySettingsPage.qml" ? { title: area.pages.pageTitle } : {}
        }
    }

    Repeater {
        model: [area.identity]

        delegate: Loader {
            objectName: "settingsPage"
            width: area.width
            height: area.height
            Component.onCompleted: setSource(Qt.resolvedUrl(area.pageFile(area.pages.page)),
                                             area.pageProperties(area.pages.page))
            // The runner page stays while another runner is chosen, and shows that one.
            onLoaded: {
                if (area.pages.page === SettingsPageSwitch.Page.localRunner)
                    item.backend = Qt.binding(() => area.pages.localBackend)
            }
        }
    }
}
