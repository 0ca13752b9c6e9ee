import QtQuick
import Ovri

// Live facts about this computer in three cards; the load and the free memory refresh every 2 seconds
// while the page is shown.
SettingsPageFrame {
    id: page

    // True while the live figures are being sampled (only while the page is shown).
    readonly property bool sampling: model.isSampling

    objectName: "hardwarePage"
    title: "Hardware"
    description: PlatformTerms.localized("Live facts about this Mac — the same numbers Ovri checks before saying "
                                         + "whether a local model will actually fit.")

    HardwareSettingsModel {
        id: model
        active: page.visible
    }

    HardwareCard {
        width: parent.width
        header: "Operating System"
        HardwareRow { width: parent.width; label: "Name"; value: model.osName }
        SeparatorLine { width: parent.width }
        HardwareRow { width: parent.width; label: "Version"; value: model.osVersion }
    }

    HardwareCard {
        width: parent.width
        header: "CPU"
        HardwareRow { width: parent.width; label: "Model"; value: model.cpuModel }
        SeparatorLine { width: parent.width }
        HardwareRow { width: parent.width; label: "Architecture"; value: model.architecture }
        SeparatorLine { width: parent.width }
        HardwareRow { width: parent.width; label: "Cores"; value: model.cores }
        SeparatorLine { width: parent.width }
        HardwareUsageRow {
            objectName: "cpuUsageRow"
            width: parent.width
            label: "Usage"
            measured: model.cpuUsage !== undefined
            fraction: model.cpuFraction
            percentText: model.cpuUsageText
        }
    }

    HardwareCard {
        width: parent.width
        header: "Memory"
        HardwareRow { width: parent.width; label: "Total RAM"; value: model.totalMemoryText }
        SeparatorLine { width: parent.width }
        HardwareRow { width: parent.width; label: "Available RAM"; value: model.availableMemoryText }
        SeparatorLine { width: parent.width }
        HardwareUsageRow {
            objectName: "memoryUsageRow"
            width: parent.width
            label: "Usage"
            measured: true
            fraction: model.memoryFraction
            percentText: model.memoryUsageText
        }
    }
}
