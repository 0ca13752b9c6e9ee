#include "computer/DesktopPaths.h"

#include "platform/FolderNames.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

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

QString joined(const QString &folder, const QString &name)
{
    return folder == "/" ? "/" + name : folder + '/' + name;
}

// The one entry of `folder` that is `name` written in another Unicode normal form (typed composed, stored
// decomposed, or the other way round); none when there is no such entry or more than one.
std::optional<QString> twinInOtherForm(const QString &folder, const QString &name)
{
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return std::nullopt; // plain ASCII reads the same in every form
    QString error;
    const std::optional<QStringList> names = FolderNames::read(folder, error);
    if (!names)
        return std::nullopt;
    const QString composed = name.normalized(QString::NormalizationForm_C);
    std::optional<QString> twin;
    for (const QString &entry : *names) {
        if (entry == name || entry.normalized(QString::NormalizationForm_C) != composed)
            continue;
        if (twin)
            return std::nullopt; // two of them: neither is surely the one meant
        twin = entry;
    }
    return twin;
}

// The entry `name` of `folder` as it is on disk: the name as written when anything has it, else its twin in
// the other normal form when there is exactly one, else the name as written.
QString entryPath(const QString &folder, const QString &name)
{
    const QString asWritten = joined(folder, name);
    if (DesktopPaths::isOccupied(asWritten))
        return asWritten;
    const std::optional<QString> twin = twinInOtherForm(folder, name);
    return twin ? joined(folder, *twin) : asWritten;
}

QString resolved(const QString &absoluteClean, int depth)
{
    // The longest part that exists is resolved by the file system; the rest is appended as written, unless
    // its first name is found in another normal form.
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
    const QString name = rest.takeFirst();
    const QString first = entryPath(canonical, name);
    const QString whole = rest.isEmpty() ? first : first + '/' + rest.join('/');
    if (first != joined(canonical, name)) // found in its other form: resolved on from there
        return resolved(whole, depth);
    return whole;
}

// "~" expanded, relative paths taken from the current folder, "." and ".." and doubled slashes resolved.
QString absoluteClean(const QString &path)
{
    QString expanded = path;
    if (expanded == "~" || expanded.startsWith("~/"))
        expanded = QDir::homePath() + expanded.mid(1);
    return QDir::cleanPath(QDir::current().absoluteFilePath(expanded));
}

} // namespace

QString DesktopPaths::normalized(const QString &path)
{
    return resolved(absoluteClean(path), 0);
}

QString DesktopPaths::normalizedItself(const QString &path)
{
    const QString clean = absoluteClean(path);
    if (clean == "/")
        return clean;
    const QFileInfo given(clean);
    return entryPath(resolved(given.absolutePath(), 0), given.fileName());
}

std::optional<QString> DesktopPaths::normalizedArgument(const QJsonObject &arguments, const QString &name)
{
    const QJsonValue value = arguments.value(name);
    if (!value.isString())
        return std::nullopt;
    return normalized(value.toString());
}

bool DesktopPaths::isOccupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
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
