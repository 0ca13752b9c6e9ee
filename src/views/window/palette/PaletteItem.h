#pragma once

#include "app/AppearanceSettings.h"

#include <QString>
#include <QUuid>
#include <optional>

// One entry of the search palette: start a chat, open a chat, open a settings page, switch the chat model
// or set the theme. `id` names its row ("chat:<UUID>", "settings:<page>", "model:<id>", "theme:<name>",
// "new-chat").
struct PaletteItem {
    enum class Kind { conversation, openSettings, switchModel, setTheme, newChat };

    Kind kind = Kind::newChat;
    QString id{};
    QString icon{};
    QString title{};
    std::optional<QString> subtitle{};
    QUuid conversationId{};                 // conversation
    std::optional<QString> settingsPageId{}; // openSettings; absent for General
    QString modelId{};                      // switchModel
    AppearanceSettings::AppTheme theme{};   // setTheme

    bool operator==(const PaletteItem &) const = default;

    // "Chats", "Settings", "Switch model", "Theme"; empty for the new-chat entry.
    QString sectionTitle() const;
};
