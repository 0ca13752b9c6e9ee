import Ovri

PickerSectionHeader {
    objectName: "localSectionHeader"
    symbol: "laptopcomputer"
    label: PlatformTerms.localized("On this Mac")
    help: "These models run locally — no internet, no API key"
}
