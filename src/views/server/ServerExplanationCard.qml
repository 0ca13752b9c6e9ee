import QtQuick
import Ovri

// What the local API server does and that it never leaves this computer.
SettingsCard {
    Column {
        x: 18
        width: parent.width - 36
        topPadding: 18
        bottomPadding: 18
        spacing: 6

        OvriText {
            text: "What this does"
            font: AppFont.mono(13, Font.DemiBold)
        }
        OvriText {
            width: parent.width
            text: PlatformTerms.localized("Turns this Mac into a local OpenAI-compatible server. Any tool that can call "
                  + "an OpenAI-style chat API — a script, a coding CLI, another app — can point at Ovri's base URL "
                  + "below and use whichever model you have configured here: Tavo, a BYOK key, or a local "
                  + "Ollama/llama.cpp/MLX model. It forwards the exact conversation it's given — no memory, custom "
                  + "instructions, or plugin tools are injected.")
            font: AppFont.sans(12)
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
        OvriText {
            width: parent.width
            topPadding: 2
            text: PlatformTerms.localized("Bound to this Mac only (the loopback network interface) — never reachable "
                  + "from your network or the internet, regardless of firewall settings.")
            font: AppFont.sans(12)
            color: Theme.colors.textTertiary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
    }
}
