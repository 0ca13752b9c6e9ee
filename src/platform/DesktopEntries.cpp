/*
 * Looks up an application by reading the desktop entry files of the standard folders in order and
 * keeping the entry that matches the name best. Each file goes through mainGroup(), which undoes
 * the escapes of its values, then commandOf(), which splits the Exec value into arguments, then
 * rank(), which compares the result with the name. Nothing is cached, so a new lookup reads the
 * folders again.
 */
#include "platform/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace {

// The values of the main group of an entry file, with the escapes of its strings read.
QHash<QString, QString> mainGroup(const QString &file)
{
    QFile entry(file);
    QHash<QString, QString> values;
    if (!entry.open(QIODevice::ReadOnly))
        return values;
    bool inMainGroup = false;
    for (const QByteArray &rawLine : entry.readAll().split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || line.startsWith('#') || equals <= 0)
            continue;
        QString value;
        const QString raw = line.mid(equals + 1).trimmed();
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\' || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            const QChar escaped = raw[++i];
            // An unknown escape gives the character itself, so two backslashes become one.
            // commandOf() unescapes Exec once more inside quotes, so four backslashes in a quoted
            // argument of the file end as one.
            value += escaped == 's' ? QChar(' ') : escaped == 'n' ? QChar('\n') : escaped == 't' ? QChar('\t')
                   : escaped == 'r' ? QChar('\r') : escaped;
        }
        // A translated name such as Name[de] is stored under that full key, so Name stays the
        // untranslated one.
        values.insert(line.left(equals).trimmed(), value);
    }
    return values;
}

bool isFieldCode(const QString &argument)
{
    return argument.size() == 2 && argument[0] == '%' && QStringLiteral("fFuUdDnNickvm").contains(argument[1]);
}

// An argument with the field codes inside it left out and "%%" read as "%".
QString withoutFieldCodes(const QString &argument)
{
    QString result;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        // --file=%f becomes --file= and 50%% becomes 50%; a lone % at the end is kept.
        if (argument[i] != '%' || i + 1 == argument.size())
            result += argument[i];
        else if (argument[++i] == '%')
            result += '%';
    }
    return result;
}

// How well `entry` answers to `name`: 0 by its shown name, 1 by its id, 2 by its program; none otherwise.
std::optional<int> rank(const DesktopEntry &entry, const QString &id, const QString &name)
{
    const auto same = [&name](const QString &text) { return text.compare(name, Qt::CaseInsensitive) == 0; };
    if (same(entry.name))
        return 0;
    if (same(id))
        return 1;
    if (same(QFileInfo(entry.command.value(0)).fileName()))
        return 2;
    return std::nullopt;
}

} // namespace

QStringList DesktopEntries::commandOf(const QString &exec)
{
    QStringList arguments;
    QString current;
    // Tells an empty quoted argument, which is kept, from a run of spaces, which yields none.
    // Quotes may also sit inside an argument, so a"b c"d is the one argument ab cd.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < exec.size())
                current += exec[++i];
            else
                current += c;
        } else if (c == ' ') {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            if (c == '"')
                quoted = true;
            else
                current += c;
        }
    }
    if (inArgument)
        arguments << current;

    QStringList command;
    for (const QString &argument : std::as_const(arguments)) {
        // An argument that is only a field code goes away whole rather than leaving an empty
        // argument.
        if (!isFieldCode(argument))
            command << withoutFieldCodes(argument);
    }
    return command;
}

std::optional<DesktopEntry> DesktopEntries::findApplication(const QString &name)
{
    std::optional<DesktopEntry> best;
    // One worse than the worst rank, so the first match is taken.
    int bestRank = 3;
    QSet<QString> seenIds;
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QStringList files;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // The iterator gives files in no set order; sorting makes the choice among equal matches
        // the same each time.
        std::sort(files.begin(), files.end());
        for (const QString &file : std::as_const(files)) {
            // The id of "applications/kde/app.desktop" is "kde-app".
            const QString id = QDir(folder).relativeFilePath(file).chopped(8).replace('/', '-');
            if (seenIds.contains(id))
                continue;
            // The id is taken before the entry is judged, so a hidden entry in an earlier folder
            // also hides the same id in later ones.
            seenIds.insert(id);
            const QHash<QString, QString> values = mainGroup(file);
            if (values.value("Type") != u"Application" || values.value("Hidden") == u"true")
                continue;
            DesktopEntry entry{file, values.value("Name"), commandOf(values.value("Exec"))};
            if (entry.command.isEmpty())
                continue;
            if (!entry.command[0].contains('/')) {
                const QString program = QStandardPaths::findExecutable(entry.command[0]);
                if (!program.isEmpty())
                    entry.command[0] = program;
            }
            const std::optional<int> entryRank = rank(entry, id, name);
            // Only a strictly better rank replaces the match, so among equals the earlier folder
            // wins.
            if (entryRank && *entryRank < bestRank) {
                best = entry;
                bestRank = *entryRank;
            }
        }
    }
    return best;
}
