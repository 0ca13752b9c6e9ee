import QtQuick
import Ovri

// The page of the current selection. A page is built afresh whenever its identity changes (another
// category, another custom provider) and kept while it stays (one runner page serves all three runners).
Item {
    id: area

    required property SettingsPageSwitch pages
    // Changes only when the identity does, so an unchanged identity keeps its page.
    readonly property string identity: pages.pageIdentity

    Repeater {
        model: [area.identity]

        delegate: Loader {
            objectName: "settingsPage"
            width: area.width
            height: area.height
            sourceComponent: {
                switch (area.pages.page) {
                case SettingsPageSwitch.Page.instructions: return instructionsPage
                case SettingsPageSwitch.Page.memory: return memoryPage
                case SettingsPageSwitch.Page.plugins: return pluginsPage
                case SettingsPageSwitch.Page.appearance: return appearancePage
                case SettingsPageSwitch.Page.shortcuts: return shortcutsPage
                case SettingsPageSwitch.Page.privacy: return privacyPage
                case SettingsPageSwitch.Page.hardware: return hardwarePage
                case SettingsPageSwitch.Page.general: return generalPage
                case SettingsPageSwitch.Page.statistics: return statisticsPage
                case SettingsPageSwitch.Page.tavo: return tavoPage
                case SettingsPageSwitch.Page.customProvider: return customProviderPage
                case SettingsPageSwitch.Page.computer: return computerPage
                case SettingsPageSwitch.Page.localServer: return localServerPage
                case SettingsPageSwitch.Page.imageProviders: return imageProvidersPage
                case SettingsPageSwitch.Page.localRunner: return localRunnerPage
                default: return laterPage
                }
            }
        }
    }

    Component { id: instructionsPage; CustomInstructionsSettingsView {} }
    Component { id: memoryPage; MemorySettingsView {} }
    Component { id: pluginsPage; PluginsSettingsView {} }
    Component { id: appearancePage; AppearanceSettingsView {} }
    Component { id: shortcutsPage; ShortcutsSettingsView {} }
    Component { id: privacyPage; PrivacySettingsView {} }
    Component { id: hardwarePage; HardwareSettingsView {} }
    Component { id: generalPage; GeneralSettingsView {} }
    Component { id: statisticsPage; StatisticsView {} }
    Component { id: tavoPage; TavoProviderSettingsPage {} }
    Component { id: customProviderPage; CustomProviderDetailPage { connectionId: area.pages.customProviderId } }
    Component { id: computerPage; ComputerControlSettingsView {} }
    Component { id: localServerPage; LocalAPIServerSettingsView {} }
    Component { id: imageProvidersPage; ImageProvidersSettingsView {} }
    Component { id: localRunnerPage; LocalRunnerSettingsView { backend: area.pages.localBackend } }
    // Pages of other parts of the application show their title until they are built.
    Component { id: laterPage; EmptySettingsPage { title: area.pages.pageTitle } }
}
