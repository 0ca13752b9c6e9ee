/*
 * Turns a path into a symbol name by looking up the lower-cased extension of its last piece in a
 * table built once, on first use.
 */
#include "agent/WorkspaceFileIcon.h"

#include <QHash>

namespace WorkspaceFileIcon {

namespace {

QHash<QString, QString> symbolsByExtension()
{
    const struct {
        QString symbol;
        QStringList extensions;
    } groups[] = {
        {"globe", {"html", "htm"}},
        {"paintbrush", {"css", "scss", "sass"}},
        {"chevron.left.forwardslash.chevron.right",
         {"js", "jsx", "ts", "tsx", "swift", "py", "rb", "go", "rs", "c", "cpp", "h", "hpp", "java", "kt", "php", "sh",
          "sql"}},
        {"curlybraces", {"json", "yml", "yaml", "toml", "xml", "plist"}},
        {"doc.text", {"md", "txt"}},
        {"photo", {"png", "jpg", "jpeg", "gif", "svg", "ico", "webp"}},
        {"tablecells", {"csv"}},
    };
    // The groups are easy to edit; turned round into one entry per extension, they answer a lookup
    // with a single hash access.
    QHash<QString, QString> table;
    for (const auto &group : groups) {
        for (const QString &extension : group.extensions)
            table.insert(extension, group.symbol);
    }
    return table;
}

} // namespace

QString systemName(const QString &path)
{
    static const QHash<QString, QString> table = symbolsByExtension();
    const QString name = path.section(u'/', -1);
    // Only the last dot of the last piece counts: "src/a.test.TS" is looked up as "ts", and
    // ".json" as "json". A name ending in a dot gives an empty extension, which falls to "doc".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return QStringLiteral("doc");
    return table.value(name.sliced(dot + 1).toLower(), QStringLiteral("doc"));
}

} // namespace WorkspaceFileIcon
