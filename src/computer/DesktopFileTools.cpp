/*
 * Carries out file system requests from a model and answers in sentences it can act on, failures
 * included. The functions share no state and follow one course: take the path from the arguments,
 * normalise it, check it, then act. Changes pass the guard before anything else, because it judges
 * normalised paths only, and then look at what occupies the place. Listing only reads, so it skips
 * the guard.
 */
#include "computer/DesktopFileTools.h"

#include "computer/DesktopPaths.h"
#include "platform/FolderMove.h"
#include "platform/FolderNames.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace {

DesktopResult missing(const QString &name)
{
    return {true, "missing \"" + name + "\""};
}

// Names made only of characters below the combining marks (U+0300) are already in canonical form.
bool mayChangeInCanonicalForm(const QString &name)
{
    // "é" as one character is U+00E9 and needs no work; "e" followed by the combining accent
    // U+0301 does. The test spares most plain names the cost of normalising.
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() >= 0x300; });
}

// A name as it is on disk, with the form it sorts by: a name written decomposed sorts beside its composed twin.
struct ListedName {
    QString onDisk;
    QString sortKey;
};

QList<ListedName> listedNames(const QStringList &names)
{
    QList<ListedName> listed;
    listed.reserve(names.size());
    for (const QString &name : names)
        listed.append({name, mayChangeInCanonicalForm(name) ? name.normalized(QString::NormalizationForm_C) : name});
    return listed;
}

QString entryLine(const QString &folder, const QString &name)
{
    const QFileInfo info(folder + '/' + name);
    // This comes before the link test because isDir() follows links: a link to a folder gets the
    // slash, while a link to a file or to nothing shows its bare name.
    if (info.isDir())
        return name + '/';
    if (info.isSymLink())
        return name; // a link to a file: the size would be its target's
    return name + "  (" + DesktopFileTools::byteString(info.size()) + ")";
}

} // namespace

QString DesktopFileTools::byteString(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + " B";
    const char *units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    // 1572864 bytes start as 1536 KB; one more division gives 1.5 and moves the unit to "MB".
    // Stopping at index 3 keeps within the four units, so anything larger stays in TB.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QString::number(value, 'f', 1) + ' ' + units[unit];
}

DesktopResult DesktopFileTools::listDirectory(const QJsonObject &arguments)
{
    const std::optional<QString> path = DesktopPaths::normalizedArgument(arguments, "path");
    if (!path)
        return missing("path");
    const QFileInfo info(*path);
    if (!info.exists())
        return {true, "No such directory: " + *path};
    if (!info.isDir())
        return {true, "Not a directory (it's a file): " + *path};
    QString error;
    std::optional<QStringList> read = FolderNames::read(*path, error);
    // No list means the folder couldn't be read; an empty list means it has no entries. The two
    // get different replies.
    if (!read)
        return {true, "Couldn't list " + *path + ": " + error};
    if (read->isEmpty())
        return {false, *path + " is empty."};
    // Each entry is looked at and shown by its name on disk, so that the model can act on it as listed.
    QList<ListedName> names = listedNames(*read);
    const qsizetype shown = std::min<qsizetype>(names.size(), listedEntryLimit);
    // Only the entries to be shown are put in order; the rest are merely counted. Of 1200 names,
    // 500 are sorted and looked up on disk, and the text ends with "…and 700 more". The order goes
    // by character code, so "Zoo" comes before "apple".
    std::partial_sort(names.begin(), names.begin() + shown, names.end(),
                      [](const ListedName &a, const ListedName &b) { return a.sortKey < b.sortKey; });
    QStringList lines;
    for (qsizetype i = 0; i < shown; ++i)
        lines << entryLine(*path, names[i].onDisk);
    QString text = QString::number(names.size()) + (names.size() == 1 ? " item in " : " items in ") + *path + ":\n" +
                   lines.join('\n');
    if (names.size() > listedEntryLimit)
        text += "\n…and " + QString::number(names.size() - listedEntryLimit) + " more";
    return {false, text};
}

DesktopResult DesktopFileTools::moveItem(const QJsonObject &arguments)
{
    const std::optional<QString> source = DesktopPaths::normalizedArgument(arguments, "from");
    if (!source)
        return missing("from");
    const std::optional<QString> destination = DesktopPaths::normalizedArgument(arguments, "to");
    if (!destination)
        return missing("to");
    // Both ends are checked, since a move changes the folder it takes from as well as the one it
    // puts into. This happens before any folder is created.
    for (const QString &path : {*source, *destination}) {
        if (auto refusal = DesktopPaths::guardModifiable(path, "moving an item"))
            return *refusal;
    }
    if (!DesktopPaths::isOccupied(*source))
        return {true, "Nothing to move — no such path: " + *source};
    // The destination is the item's full new path, not a folder to drop it into: moving "a.txt" to
    // an existing "~/Documents" is refused, while "~/Documents/a.txt" works if that name is free.
    if (DesktopPaths::isOccupied(*destination))
        return {true, "Something already exists at " + *destination +
                          " — refused rather than overwrite it. Pick a different destination or move that aside first."};
    const QString parent = QFileInfo(*destination).absolutePath();
    // mkpath also succeeds when the folder is already there, so false means a real failure.
    if (!QDir().mkpath(parent))
        return {true, "Couldn't move it: the folder " + parent + " couldn't be created"};
    // Across file systems (an external drive, a /tmp in memory) the item is copied and only then removed.
    QString reason;
    if (!FolderMove::move(*source, *destination, &reason))
        return {true, "Couldn't move it: " + reason};
    return {false, "Moved " + *source + " → " + *destination};
}

DesktopResult DesktopFileTools::createFolder(const QJsonObject &arguments)
{
    const std::optional<QString> path = DesktopPaths::normalizedArgument(arguments, "path");
    if (!path)
        return missing("path");
    // The path has its links resolved by now, so a folder asked for through a link in the home
    // folder that leads to /usr is judged as lying under /usr.
    if (auto refusal = DesktopPaths::guardModifiable(*path, "creating a folder"))
        return *refusal;
    // mkpath would report success for a folder that already exists, and the reply would then
    // wrongly say it was created.
    if (DesktopPaths::isOccupied(*path))
        return {true, "Already exists: " + *path};
    if (!QDir().mkpath(*path))
        return {true, "Couldn't create it: permission denied or an intermediate path is a file"};
    return {false, "Created folder " + *path};
}

DesktopResult DesktopFileTools::trashItem(const QJsonObject &arguments)
{
    // The argument is read by hand because normalizedArgument would follow a link at the end of
    // the path and name its target instead.
    const QJsonValue given = arguments.value("path");
    if (!given.isString())
        return missing("path");
    // A link goes to the Trash itself, as named and confirmed; what it leads to stays where it is.
    const QString path = DesktopPaths::normalizedItself(given.toString());
    if (auto refusal = DesktopPaths::guardModifiable(path, "trashing an item"))
        return *refusal;
    // A link whose target is gone still counts as occupying its place, so it can be trashed too.
    if (!DesktopPaths::isOccupied(path))
        return {true, "Nothing to trash — no such path: " + path};
    QString placeInTrash;
    // Here a returned value is the reason for a failure, and nothing means success. The place in
    // the Trash is filled in by the call and told to the model, so that the item can be found
    // again.
    if (const std::optional<QString> failure = Trash::moveToTrash(path, placeInTrash))
        return {true, "Couldn't trash it: " + *failure};
    return {false, "Moved to Trash: " + path + "\n(now at " + placeInTrash + " — recoverable from the Trash)"};
}
