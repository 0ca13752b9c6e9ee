import QtQuick
import Ovri

// The brand dropdown with its list open, Anthropic chosen.
Rectangle {
    property string shot

    implicitHeight: 440
    // The list opens once the window is shown.
    onShotChanged: dropdown.clicked()
    color: Theme.colors.backgroundPrimary

    BrandPickerDropdown {
        id: dropdown
        x: 24
        y: 24
        width: 392
        brands: ["anthropic", "cerebras", "cohere", "deepSeek", "fireworks", "google", "groq", "mistral", "nvidia",
                 "openAI", "openRouter", "perplexity", "together", "xAI"]
        selection: "anthropic"
    }
}
