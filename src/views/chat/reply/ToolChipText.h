#pragma once

#include <QString>
#include <optional>

// What a tool chip shows in place of a tool block: an icon by the tool's kind, one line naming what the
// tool acts on, and for a call of a catalogued service, that service's logo.
struct ToolChipText {
    QString icon;       // symbol name
    QString label;      // trimmed of spaces and tabs
    QString logoName; // the service's shipped mark (a logo name); empty when the symbol is drawn

    bool operator==(const ToolChipText &) const = default;

    // `kindToken` is the block's lower-cased tag, prefix included; `bodyText` is given for searches only.
    static ToolChipText describe(const QString &kindToken, const std::optional<QString> &path,
                                 const std::optional<QString> &toolName, const std::optional<QString> &serverId,
                                 const std::optional<QString> &bodyText);

    // The "query" of a web-search body when the body is a JSON object holding a non-empty string there.
    static std::optional<QString> searchQuery(const std::optional<QString> &bodyText);
};
