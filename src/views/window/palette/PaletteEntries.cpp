/*
 * Builds the search palette's rows from chats, settings pages, models and themes. The functions
 * keep no state between calls: the caller normalizes the typed text once with normalizedQuery()
 * and passes the result to each source, which returns finished PaletteItem values. Each row's id
 * joins a prefix for its kind with the key of what it opens, so rows of different kinds do not
 * collide.
 */
#include "PaletteEntries.h"

#include "core/HorizontalSpace.h"
#include "core/JsonFields.h"
#include "providers/TavoSupportedModels.h"

namespace PaletteEntries {

namespace {

struct SettingsPage {
    const char *title;
    const char *icon;
    const char *pageId; // none for General
};

constexpr SettingsPage settingsPages[] = {
    {"General", "gearshape", nullptr},
    {"Custom Instructions", "text.quote", "instructions"},
    {"Appearance", "paintpalette", "appearance"},
    {"Shortcuts", "keyboard", "shortcuts"},
    {"Privacy", "lock.fill", "privacy"},
    {"Statistics", "chart.bar", "statistics"},
};

constexpr int modelLimit = 6;

// Only the candidate is lower-cased here, so a query holding capitals would never match; it has to
// come from normalizedQuery().
bool matches(const QString &candidate, const QString &query)
{
    return candidate.toLower().contains(query);
}

} // namespace

QString normalizedQuery(const QString &searchText)
{
    return trimmedHorizontal(searchText).toString().toLower();
}

PaletteItem newChat()
{
    return PaletteItem{.kind = PaletteItem::Kind::newChat, .id = QStringLiteral("new-chat"),
                       .icon = QStringLiteral("square.and.pencil"), .title = QStringLiteral("New chat")};
}

PaletteItem conversation(const Conversation &conversation)
{
    // The subtitle is the first non-empty message not written by the user. It stays absent for a
    // chat without one, such as a chat still waiting for its first reply.
    std::optional<QString> firstReply;
    for (const ChatMessage &message : conversation.messages) {
        if (!message.isUser && !message.content.isEmpty()) {
            firstReply = message.content.text();
            break;
        }
    }
    return PaletteItem{.kind = PaletteItem::Kind::conversation,
                       .id = QStringLiteral("chat:") + JsonFields::uuidText(conversation.id),
                       .icon = QStringLiteral("message"),
                       .title = conversation.title,
                       .subtitle = firstReply,
                       .conversationId = conversation.id};
}

QList<PaletteItem> settingsResults(const QString &query)
{
    QList<PaletteItem> results;
    for (const SettingsPage &page : settingsPages) {
        const QString title = QString::fromUtf8(page.title);
        // An empty query lists every page, unlike the model and theme sources, which return
        // nothing for it.
        if (!query.isEmpty() && !matches(title, query))
            continue;
        // General has no page id, so settingsPageId stays absent while the row id falls back to
        // "settings:general".
        const std::optional<QString> pageId = page.pageId ? std::optional(QString::fromUtf8(page.pageId)) : std::nullopt;
        results.append(PaletteItem{.kind = PaletteItem::Kind::openSettings,
                                   .id = QStringLiteral("settings:") + pageId.value_or(QStringLiteral("general")),
                                   .icon = QString::fromUtf8(page.icon),
                                   .title = title,
                                   .settingsPageId = pageId});
    }
    return results;
}

QList<PaletteItem> modelResults(const QList<APIModel> &models, const QString &query, const ModelNaming &naming)
{
    QList<PaletteItem> results;
    if (query.isEmpty())
        return results;
    for (const APIModel &model : models) {
        // A nickname replaces the default name for both display and matching, so a renamed model
        // is no longer found by its default name, only by its nickname or id.
        const QString displayName =
            naming.nickname(model.id).value_or(TavoSupportedModels::defaultDisplayName(model.id, model.name));
        if (!matches(displayName, query) && !matches(model.id, query))
            continue;
        results.append(PaletteItem{.kind = PaletteItem::Kind::switchModel,
                                   .id = QStringLiteral("model:") + model.id,
                                   .icon = QStringLiteral("cube"),
                                   .title = displayName,
                                   .subtitle = naming.isLocal(model.id) ? std::optional(QStringLiteral("Local")) : std::nullopt,
                                   .modelId = model.id});
        // The limit is checked after each append, so the list stops at the sixth match in the
        // order of `models`, with no ranking by how well they match.
        if (results.size() == modelLimit)
            break;
    }
    return results;
}

QList<PaletteItem> themeResults(const QString &query, AppearanceSettings::AppTheme current)
{
    using Theme = AppearanceSettings::AppTheme;
    QList<PaletteItem> results;
    if (query.isEmpty())
        return results;
    static const QStringList keywords{QStringLiteral("theme"), QStringLiteral("appearance"), QStringLiteral("dark"),
                                      QStringLiteral("light")};
    // The test runs the other way round from matches(): the keyword must contain the query. So
    // "dar" or "the" brings up the themes, while "dark theme" does not, being longer than any
    // keyword.
    if (std::none_of(keywords.cbegin(), keywords.cend(), [&](const QString &word) { return word.contains(query); }))
        return results;
    // One matching keyword offers all three themes, so "dark" lists Light and System too.
    for (const Theme theme : {Theme::Light, Theme::Dark, Theme::System}) {
        // The stored text of the theme serves both as the key in the row id and as the start of
        // the title.
        const QString name = AppearanceSettings::storedText(theme);
        results.append(PaletteItem{.kind = PaletteItem::Kind::setTheme,
                                   .id = QStringLiteral("theme:") + name,
                                   .icon = theme == current ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                                   .title = name + QStringLiteral(" theme"),
                                   .theme = theme});
    }
    return results;
}

} // namespace PaletteEntries
