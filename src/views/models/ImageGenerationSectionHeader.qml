import Ovri

PickerSectionHeader {
    objectName: "imageGenerationSectionHeader"
    symbol: "photo"
    label: "Image Generation"
    help: "One prompt in, one image out — a different kind of model from the rest of this list"
}
