/*
 * Turns one tool block into the text and picture of its chip. The part of the kind token after its
 * prefix picks both the symbol and the wording, and a path, a tool name with its service, or a
 * JSON search body fills in the rest. Missing details fall back to neutral wording, so a chip
 * still comes out for an unknown kind.
 */
#include "views/chat/reply/ToolChipText.h"

#include "core/HorizontalSpace.h"
#include "mcp/MCPCatalog.h"
#include "views/controls/BrandLogoSource.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// "ovri:" and the older "tavo:" are both this long.
constexpr qsizetype prefixLength = 5;

// Takes the kind without its prefix. "ls", "list" and unknown kinds share the last symbol.
QString iconFor(const QString &kind)
{
    if (kind == u"run")
        return QStringLiteral("play.fill");
    if (kind == u"edit")
        return QStringLiteral("pencil");
    if (kind == u"read")
        return QStringLiteral("eye");
    if (kind == u"mcp")
        return QStringLiteral("bolt.horizontal.circle");
    if (kind == u"search")
        return QStringLiteral("magnifyingglass");
    return QStringLiteral("list.bullet");
}

} // namespace

std::optional<QString> ToolChipText::searchQuery(const std::optional<QString> &bodyText)
{
    if (!bodyText)
        return std::nullopt;
    // Text that isn't valid JSON parses to a null document, so the object test below turns it away
    // as well.
    const QJsonDocument document = QJsonDocument::fromJson(bodyText->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue query = document.object().value(QStringLiteral("query"));
    if (!query.isString() || query.toString().isEmpty())
        return std::nullopt;
    return query.toString();
}

ToolChipText ToolChipText::describe(const QString &kindToken, const std::optional<QString> &path,
                                    const std::optional<QString> &toolName, const std::optional<QString> &serverId,
                                    const std::optional<QString> &bodyText)
{
    // "ovri:run" becomes "run". A token of five characters or fewer leaves an empty kind, which
    // ends in the last branch and is labelled with the whole token.
    const QString kind = kindToken.mid(prefixLength);
    ToolChipText chip{.icon = iconFor(kind), .label = {}, .logoName = {}};
    const QString target = path.value_or(QString());

    if (kind == u"run") {
        chip.label = QStringLiteral("Run ") + target;
    } else if (kind == u"edit") {
        chip.label = QStringLiteral("Edit ") + target;
    } else if (kind == u"read") {
        chip.label = QStringLiteral("Read ") + target;
    } else if (kind == u"ls" || kind == u"list") {
        chip.label = QStringLiteral("List files");
    } else if (kind == u"mcp") {
        const QString tool = toolName.value_or(QStringLiteral("tool"));
        const auto service = serverId ? MCPCatalog::definition(*serverId) : std::nullopt;
        if (service) {
            chip.label = service->displayName + QStringLiteral(" · ") + tool;
            // The symbol stays set either way; an empty logo name tells the view to draw it.
            if (BrandLogoSource::ships(service->logoAssetName))
                chip.logoName = service->logoAssetName;
        } else {
            chip.label = QStringLiteral("Call ") + tool;
        }
    } else if (kind == u"search") {
        chip.label = QStringLiteral("Search: ") + searchQuery(bodyText).value_or(QStringLiteral("…"));
    } else {
        chip.label = kindToken;
    }
    // Without a path, "Run " would keep its trailing space; trimming leaves "Run".
    chip.label = trimmedHorizontal(chip.label).toString();
    return chip;
}
