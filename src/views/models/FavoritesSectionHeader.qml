import Ovri

PickerSectionHeader {
    objectName: "favoritesSectionHeader"
    symbol: "star.fill"
    symbolColor: FixedColors.systemYellow
    label: "Favorites"
}
