#include "computer/DesktopPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// Under these nothing is ever changed, even when the home folder itself lies below one of them.
const QStringList protectedRoots{"/System", "/usr",  "/bin",  "/sbin", "/private/var", "/private/etc", "/Library",
                                 "/opt",    "/cores", "/Applications/Utilities", "/etc", "/var", "/boot", "/lib"};
// Where external volumes and temporary files live; the folders themselves are not modifiable.
const QStringList openAreas{"/media/", "/mnt/", "/run/media/", "/tmp/"};

// A chain of links longer than this is left as it is (the platform gives up on such a chain too).
constexpr int linkLimit = 40;

bool isAtOrUnder(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + '/');
}

QString resolved(const QString &absoluteClean, int depth)
{
    // The longest part that exists is resolved by the file system; the rest is appended as written.
    QString existing = absoluteClean;
    QStringList rest;
    while (existing != "/" && !QFileInfo(existing).exists()) {
        const QFileInfo info(existing);
        if (info.isSymLink() && depth < linkLimit) {
            // A link to something that does not exist yet still points where it points.
            const QString target = QDir::cleanPath(info.absoluteDir().absoluteFilePath(info.symLinkTarget()));
            const QString joined = rest.isEmpty() ? target : target + '/' + rest.join('/');
            return resolved(QDir::cleanPath(joined), depth + 1);
        }
        rest.prepend(info.fileName());
        existing = info.absolutePath();
    }
    QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = existing;
    if (rest.isEmpty())
        return canonical;
    return QDir::cleanPath(canonical + '/' + rest.join('/'));
}

} // namespace

QString DesktopPaths::normalized(const QString &path)
{
    QString expanded = path;
    if (expanded == "~" || expanded.startsWith("~/"))
        expanded = QDir::homePath() + expanded.mid(1);
    return resolved(QDir::cleanPath(QDir::current().absoluteFilePath(expanded)), 0);
}

std::optional<QString> DesktopPaths::normalizedArgument(const QJsonObject &arguments, const QString &name)
{
    const QJsonValue value = arguments.value(name);
    if (!value.isString())
        return std::nullopt;
    return normalized(value.toString());
}

QString DesktopPaths::home()
{
    return normalized(QDir::homePath());
}

bool DesktopPaths::isModifiable(const QString &normalizedPath)
{
    if (normalizedPath == "/")
        return false;
    for (const QString &root : protectedRoots) {
        if (isAtOrUnder(normalizedPath, root))
            return false;
    }
    if (isAtOrUnder(normalizedPath, home()))
        return true;
    for (const QString &area : openAreas) {
        if (normalizedPath.startsWith(area))
            return true;
    }
    return false;
}

std::optional<DesktopResult> DesktopPaths::guardModifiable(const QString &normalizedPath, const QString &action)
{
    if (isModifiable(normalizedPath))
        return std::nullopt;
    return DesktopResult{true, "Refused: " + action +
                                   " is only allowed on paths under your home folder, external volumes, or /tmp — not \"" +
                                   normalizedPath + "\", which is a system or out-of-scope location."};
}
