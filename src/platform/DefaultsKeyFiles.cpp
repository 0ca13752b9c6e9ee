#include "platform/DefaultsKeyFiles.h"

#include "platform/AppendJournal.h"
#include "platform/AtomicFile.h"
#include "platform/Descriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString suffix = QStringLiteral(".json");
// Percent-encode these too, on top of everything outside the unreserved set: no dots, no tildes.
const QByteArray alsoEncoded = QByteArrayLiteral(".~");

// Beside a key's file, the journal of an append to it (AppendJournal). One that must not be applied is moved
// to "<journal>-refused-<number>", where it waits for the list's owner to keep it (takeRefusedAppends).
const QString journalSuffix = QStringLiteral("-append");
const QString refusedSuffix = QStringLiteral("-refused-");
// How far before its end an array's closing bracket is looked for.
constexpr qsizetype closingBracketReach = 4096;

QString pathOf(const QString &folder, const QString &key)
{
    return folder + QLatin1Char('/') + DefaultsKeyFiles::fileNameForKey(key);
}

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the closing bracket of the array that `text` ends with is, and what goes in its place to add
// `elements`: a comma first unless the array is empty.
struct ArrayEnd {
    qsizetype closingBracket;
    bool empty;
};

std::optional<ArrayEnd> arrayEnd(QByteArrayView text)
{
    qsizetype at = text.size();
    while (at > 0 && isJsonSpace(text[at - 1]))
        --at;
    if (at == 0 || text[at - 1] != ']')
        return std::nullopt;
    const qsizetype closing = at - 1;
    at = closing;
    while (at > 0 && isJsonSpace(text[at - 1]))
        --at;
    if (at == 0)
        return std::nullopt; // the opening bracket is out of sight
    return ArrayEnd{closing, text[at - 1] == '['};
}

QByteArray tailFor(const ArrayEnd &end, QByteArrayView elements)
{
    return (end.empty ? QByteArray() : QByteArrayLiteral(",")) + elements.toByteArray() + ']';
}

std::optional<QString> logged(const QString &path, const QString &reason)
{
    qWarning().noquote() << "UserDefaults: cannot append to" << path << reason;
    return reason;
}

// Writes `tail` at `offset` of the open file, cuts the file after it and makes it durable.
std::optional<QString> writeTail(int file, qint64 offset, QByteArrayView tail)
{
    qsizetype written = 0;
    while (written < tail.size()) {
        const ssize_t n = ::pwrite(file, tail.data() + written, size_t(tail.size() - written), offset + written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return qt_error_string(n < 0 ? errno : EIO);
        written += n;
    }
    if (::ftruncate(file, offset + tail.size()) != 0 || ::fsync(file) != 0)
        return qt_error_string(errno);
    return std::nullopt;
}

// Moves a journal that must not be applied out of its place, under a name of its own. Nothing once it is
// moved; otherwise why not (logged): it stays where it is, still never applied.
std::optional<QString> setJournalAside(const QString &journalPath)
{
    qWarning().noquote() << "UserDefaults: not applying" << journalPath << "(not whole, or not made for the list beside it)";
    QString refusedPath;
    for (int number = 1; QFileInfo::exists(refusedPath = journalPath + refusedSuffix + QString::number(number)); ++number) {
    }
    QFile journal(journalPath);
    if (!journal.rename(refusedPath))
        return logged(journalPath, journal.errorString());
    return std::nullopt;
}

// Completes the append whose journal lies beside `path`, if one does, and removes the journal. A journal
// that is not whole, or not made for the list now at `path`, is set aside unapplied.
std::optional<QString> finishAppendBeside(const QString &path)
{
    const QString journalPath = path + journalSuffix;
    QFile journalFile(journalPath);
    if (!journalFile.exists())
        return std::nullopt;
    if (!journalFile.open(QIODevice::ReadOnly))
        return logged(path, journalFile.errorString());
    const QByteArray text = journalFile.readAll();
    if (journalFile.error() != QFileDevice::NoError)
        return logged(path, journalFile.errorString());
    journalFile.close();
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
    if (!file.isOpen() && errno != ENOENT)
        return logged(path, qt_error_string(errno));
    const auto journal = AppendJournal::parsed(text);
    if (!journal || !file.isOpen() || !journal->extends(file.get()))
        return setJournalAside(journalPath);
    if (const auto error = writeTail(file.get(), journal->offset, journal->tail))
        return logged(path, *error);
    QFile::remove(journalPath); // applying it again would change nothing: no need to wait for the disk
    return std::nullopt;
}

bool fileHolds(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == contents.size() && file.readAll() == contents;
}
} // namespace

QString DefaultsKeyFiles::fileNameForKey(const QString &key)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(key, QByteArray(), alsoEncoded)) + suffix;
}

QString DefaultsKeyFiles::folderForKey(const QString &folder, const QString &key)
{
    return folder + QLatin1Char('/') + fileNameForKey(key).chopped(suffix.size());
}

std::optional<QString> DefaultsKeyFiles::keyForFileName(const QString &fileName)
{
    if (!fileName.endsWith(suffix) || fileName.size() == suffix.size())
        return std::nullopt;
    const QString encoded = fileName.chopped(suffix.size());
    const QString key = QUrl::fromPercentEncoding(encoded.toLatin1());
    // Only the one spelling we write counts; anything else was put there by someone else.
    if (fileNameForKey(key) != fileName)
        return std::nullopt;
    return key;
}

QStringList DefaultsKeyFiles::keysIn(const QString &folder)
{
    QStringList keys;
    const auto entries = QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*") + suffix}, entries)) {
        if (const auto key = keyForFileName(name))
            keys << *key;
    }
    return keys;
}

namespace {
// Opens the file of a key for reading: nothing when it is open, otherwise what reading it found (it is gone, or
// the reason it cannot be read).
std::optional<DefaultsKeyFiles::ReadOutcome> openToRead(QFile &file)
{
    const auto unreadable = [&](const QString &reason) {
        qWarning().noquote() << "UserDefaults: cannot read" << file.fileName() << reason;
        return DefaultsKeyFiles::ReadOutcome{.contents = std::nullopt, .failure = reason};
    };
    const QFileInfo entry(file.fileName());
    if (!entry.exists())
        return DefaultsKeyFiles::ReadOutcome{}; // gone
    if (!entry.isFile())
        return unreadable(qt_error_string(entry.isDir() ? EISDIR : EINVAL));
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo::exists(file.fileName()) ? unreadable(file.errorString()) : DefaultsKeyFiles::ReadOutcome{};
    return std::nullopt;
}

DefaultsKeyFiles::ReadOutcome readFailed(const QFile &file)
{
    qWarning().noquote() << "UserDefaults: cannot read" << file.fileName() << file.errorString();
    return {.contents = std::nullopt, .failure = file.errorString()};
}
} // namespace

DefaultsKeyFiles::ReadOutcome DefaultsKeyFiles::read(const QString &folder, const QString &key)
{
    QFile file(pathOf(folder, key));
    if (auto cannot = openToRead(file))
        return *cannot;
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return readFailed(file);
    return {.contents = std::move(contents), .failure = std::nullopt};
}

DefaultsKeyFiles::ReadOutcome DefaultsKeyFiles::readInPieces(const QString &folder, const QString &key, qsizetype pieceSize,
                                                             const std::function<void(QByteArrayView)> &piece)
{
    QFile file(pathOf(folder, key));
    if (auto cannot = openToRead(file))
        return *cannot;
    QByteArray buffer(std::clamp<qint64>(file.size(), 1, pieceSize), Qt::Uninitialized); // used again for each piece
    for (;;) {
        const qint64 read = file.read(buffer.data(), buffer.size());
        if (read < 0)
            return readFailed(file);
        if (read == 0)
            break;
        piece(QByteArrayView(buffer.constData(), read));
    }
    return {.contents = QByteArray(), .failure = std::nullopt};
}

std::optional<QString> DefaultsKeyFiles::whyFolderIsUnreadable(const QString &folder)
{
    if (::access(QFile::encodeName(folder).constData(), R_OK | X_OK) == 0 || errno == ENOENT)
        return std::nullopt;
    return qt_error_string(errno);
}

void DefaultsKeyFiles::removeLeftoverTemporaryFiles(const QString &folder)
{
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        auto target = AtomicFile::leftoverTarget(name);
        if (target && target->endsWith(journalSuffix))
            target->chop(journalSuffix.size());
        if (target && keyForFileName(*target))
            dir.remove(name);
    }
}

std::optional<QByteArray> DefaultsKeyFiles::appendedToArray(const QByteArray &array, QByteArrayView elements)
{
    const auto end = arrayEnd(array);
    if (!end)
        return std::nullopt;
    return array.left(end->closingBracket) + tailFor(*end, elements);
}

DefaultsKeyFiles::AppendOutcome DefaultsKeyFiles::appendToArray(const QString &folder, const QString &key,
                                                                QByteArrayView elements)
{
    const QString path = pathOf(folder, key);
    const QString journalPath = path + journalSuffix;
    if (const auto error = finishAppendBeside(path))
        return {.failure = error};
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
    if (!file.isOpen()) {
        if (errno == ENOENT)
            return {.failure = write(folder, key, '[' + elements.toByteArray() + ']')};
        return {.failure = logged(path, qt_error_string(errno))};
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return {.failure = logged(path, qt_error_string(errno))};
    const qint64 tailStart = std::max<qint64>(0, qint64(status.st_size) - closingBracketReach);
    QByteArray lastBytes(qsizetype(status.st_size - tailStart), Qt::Uninitialized);
    if (::pread(file.get(), lastBytes.data(), size_t(lastBytes.size()), tailStart) != lastBytes.size())
        return {.failure = logged(path, qt_error_string(errno ? errno : EIO))};
    const auto end = arrayEnd(lastBytes);
    if (!end)
        return {.failure = logged(path, QStringLiteral("The stored value is not a list."))};
    const AppendJournal journal = AppendJournal::of(status, tailStart + end->closingBracket,
                                                    QByteArrayView(lastBytes).first(end->closingBracket),
                                                    tailFor(*end, elements));
    const QByteArray journalText = journal.text();
    // Whatever failed, a journal of this very append that is still there completes it later.
    const auto failed = [&](const QString &reason) {
        return AppendOutcome{.failure = logged(path, reason), .leftInJournal = fileHolds(journalPath, journalText)};
    };
    if (const auto error = AtomicFile::write(journalPath, journalText))
        return failed(*error);
    if (const auto error = writeTail(file.get(), journal.offset, journal.tail)) {
        // Put the old end back, so the append can be tried again; failing that, the journal completes it.
        if (!writeTail(file.get(), tailStart, lastBytes))
            QFile::remove(journalPath);
        return failed(*error);
    }
    QFile::remove(journalPath);
    return {};
}

std::optional<QString> DefaultsKeyFiles::finishInterruptedAppend(const QString &folder, const QString &key)
{
    return finishAppendBeside(pathOf(folder, key));
}

void DefaultsKeyFiles::finishInterruptedAppends(const QString &folder)
{
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*") + suffix + journalSuffix}, QDir::Files)) {
        const QString keyFile = name.chopped(journalSuffix.size());
        if (keyForFileName(keyFile))
            finishAppendBeside(folder + QLatin1Char('/') + keyFile);
    }
}

void DefaultsKeyFiles::takeRefusedAppends(const QString &folder, const QString &key,
                                          const std::function<bool(const QByteArray &journal)> &keep)
{
    const QDir dir(folder);
    const QString refusedName = fileNameForKey(key) + journalSuffix + refusedSuffix + QLatin1Char('*');
    for (const QString &name : dir.entryList({refusedName}, QDir::Files, QDir::Name)) {
        QFile refused(dir.filePath(name));
        if (refused.open(QIODevice::ReadOnly) && keep(refused.readAll()))
            refused.remove();
    }
}

std::optional<QString> DefaultsKeyFiles::write(const QString &folder, const QString &key, const QByteArray &contents,
                                               AtomicFile::Durability durability)
{
    const auto error = AtomicFile::write(pathOf(folder, key), contents, AtomicFile::Access::ownerOnly, durability);
    if (error)
        qWarning().noquote() << "UserDefaults: cannot write" << pathOf(folder, key) << *error;
    else
        QFile::remove(pathOf(folder, key) + journalSuffix); // an append to the value replaced has nothing to extend
    return error;
}

std::optional<QString> DefaultsKeyFiles::remove(const QString &folder, const QString &key)
{
    const auto error = AtomicFile::remove(pathOf(folder, key));
    if (error)
        qWarning().noquote() << "UserDefaults: cannot remove" << pathOf(folder, key) << *error;
    else
        QFile::remove(pathOf(folder, key) + journalSuffix); // an append to the value removed has nothing to extend
    return error;
}
