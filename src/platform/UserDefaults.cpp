#include "platform/UserDefaults.h"

#include "core/RecoveredValues.h"
#include "platform/AppPaths.h"
#include "platform/DefaultsKeyFiles.h"
#include "platform/DefaultsWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QReadWriteLock>
#include <QtDebug>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {
// Every application name keeps its domain in the same place: <settings base>/<name>/defaults.
const QString domainFolderName = QStringLiteral("defaults");

// A value larger than this (a long stored list) is kept in memory only until it is on disk; when asked for
// again it is read from its file. Those who store such lists keep them decoded already, and the text of a
// long history would otherwise stay in memory beside them for the whole session.
constexpr qsizetype largestValueKeptInMemory = 64 * 1024;

QByteArray encodeJson(const QJsonValue &value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    // A document holds only arrays and objects: encode the scalar inside one and take it out again.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QJsonValue decodeJson(const QByteArray &text)
{
    QJsonParseError error{};
    const auto first = std::find_if_not(text.cbegin(), text.cend(), [](char c) { return QChar::isSpace(c); });
    if (first != text.cend() && (*first == '[' || *first == '{')) {
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        if (error.error != QJsonParseError::NoError)
            return QJsonValue::Undefined;
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + text + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return QJsonValue::Undefined;
    return wrapped.array().first();
}
} // namespace

class UserDefaults::Private {
public:
    Private(UserDefaults *q, const QString &folder, bool readOnly, std::function<QString()> dataFolder = {})
        : q(q), folder(folder), dataFolder(std::move(dataFolder))
    {
        if (!readOnly) {
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            DefaultsKeyFiles::removeLeftoverTemporaryFiles(folder);
            DefaultsKeyFiles::finishInterruptedAppends(folder);
            writer = std::make_unique<DefaultsWriter>(folder, DefaultsWriter::Callbacks{
                // Told on the domain's own thread; the writer's thread only posts it.
                .failureChanged = [q] {
                    QMetaObject::invokeMethod(q, &UserDefaults::writeFailureChanged, Qt::QueuedConnection);
                },
                .written = [this](const QString &key, const std::optional<QByteArray> &contents) {
                    forgetLargeValueOnDisk(key, contents);
                },
            });
        }
        // Only the names: a value is read when it is first asked for, so opening costs the same whatever
        // the values hold.
        folderUnreadable = DefaultsKeyFiles::whyFolderIsUnreadable(folder);
        for (const QString &key : DefaultsKeyFiles::keysIn(folder))
            values.insert(key, std::nullopt);
    }

    // The value of `key`, read from its file the first time; null when absent.
    QByteArray contents(const QString &key)
    {
        // Elements appended to a value that is only on disk reach its file first.
        if (writer && writer->isWriting(key))
            writer->flush();
        {
            QReadLocker locker(&lock);
            const auto it = values.constFind(key);
            if (it == values.cend())
                return {};
            if (it->has_value())
                return **it;
        }
        QWriteLocker locker(&lock);
        const auto it = values.find(key);
        if (it == values.end())
            return {}; // removed meanwhile
        if (!it->has_value()) {
            // Nothing was scheduled for the key (a change keeps its value here), so its file is current.
            auto read = DefaultsKeyFiles::read(folder, key);
            if (!read.contents) {
                values.erase(it);
                if (read.failure)
                    noteUnreadable(key, *read.failure);
                return {};
            }
            if (read.contents->size() > largestValueKeptInMemory)
                return *read.contents;
            *it = std::move(*read.contents);
        }
        return **it;
    }

    bool readInPieces(const QString &key, qsizetype pieceSize, const std::function<void(QByteArrayView)> &piece)
    {
        if (writer && writer->isWriting(key))
            writer->flush();
        std::optional<QByteArray> inMemory;
        {
            QReadLocker locker(&lock);
            const auto it = values.constFind(key);
            if (it == values.cend())
                return false;
            inMemory = *it;
        }
        if (inMemory) {
            piece(*inMemory);
            return true;
        }
        // Read without the lock: the other keys are not kept waiting, and nothing was scheduled for this
        // one, so its file is current (a change replaces it by a rename, which leaves the file open here whole).
        const auto read = DefaultsKeyFiles::readInPieces(folder, key, pieceSize, piece);
        if (read.contents)
            return true;
        QWriteLocker locker(&lock);
        values.remove(key);
        if (read.failure)
            noteUnreadable(key, *read.failure);
        return false;
    }

    // With the lock held: the entry of `key` is there but cannot be read. It stays as it is.
    void noteUnreadable(const QString &key, const QString &failure)
    {
        unreadable.insert(key, failure);
        refusing.insert(key);
        note(UnusableValue{.key = key,
                           .keptAsidePath = std::nullopt,
                           .readFailure = failure,
                           .filePath = folder + QLatin1Char('/') + DefaultsKeyFiles::fileNameForKey(key),
                           .isRefusingChanges = true});
    }

    // `text`, the value of `key`, is no JSON: it is copied aside before anything can replace it, or, when
    // no copy can be made, left as it is.
    void keepUndecodableAside(const QString &key, const QByteArray &text)
    {
        {
            QReadLocker locker(&lock);
            if (undecodable.contains(key))
                return;
        }
        const std::optional<RecoveredValues::Copy> copy =
            dataFolder ? RecoveredValues::keepAside(dataFolder(), key, text) : std::nullopt;
        QWriteLocker locker(&lock);
        if (undecodable.contains(key))
            return; // another reader kept it meanwhile
        undecodable.insert(key);
        if (!copy)
            refusing.insert(key);
        if (copy && !copy->isNew)
            return; // kept at an earlier start, and told then
        note(UnusableValue{.key = key,
                           .keptAsidePath = copy ? std::optional(copy->path) : std::nullopt,
                           .readFailure = std::nullopt,
                           .filePath = folder + QLatin1Char('/') + DefaultsKeyFiles::fileNameForKey(key),
                           .isRefusingChanges = !copy});
    }

    // With the lock held.
    void note(UnusableValue value)
    {
        unusable.removeIf([&](const UnusableValue &said) { return said.key == value.key; });
        qWarning().noquote() << "UserDefaults: the value of" << value.key << "could not be used;"
                             << (value.keptAsidePath ? QStringLiteral("a copy is in ") + *value.keptAsidePath
                                                     : QStringLiteral("it is left where it is"));
        unusable.append(std::move(value));
        QMetaObject::invokeMethod(q, &UserDefaults::unusableValuesChanged, Qt::QueuedConnection);
    }

    // Called on the writer's thread once `contents` of `key` is on disk: a large value that is still the
    // key's latest leaves memory, since its file now holds it.
    void forgetLargeValueOnDisk(const QString &key, const std::optional<QByteArray> &contents)
    {
        if (!contents || contents->size() <= largestValueKeptInMemory)
            return;
        QWriteLocker locker(&lock);
        const auto it = values.find(key);
        // The same shared bytes, not merely equal ones: a newer value set meanwhile stays until it is written.
        if (it != values.end() && it->has_value() && (*it)->constData() == contents->constData())
            *it = std::nullopt;
    }

    // Changes the value in memory at once and hands the file write to the writer thread.
    void change(const QString &key, std::optional<QByteArray> contents)
    {
        if (!writer) {
            qWarning().noquote() << "UserDefaults: the domain in" << folder << "is read-only; not changing" << key;
            return;
        }
        if (key.isEmpty()) {
            qWarning("UserDefaults: ignoring a change to an empty key");
            return;
        }
        // Memory and disk take changes in the same order: two threads changing one key at once must not
        // leave one value in memory and the other on disk.
        QWriteLocker locker(&lock);
        if (refusing.contains(key)) {
            qWarning().noquote() << "UserDefaults: the value of" << key << "could not be read; not replacing it";
            return;
        }
        undecodable.remove(key); // it was copied aside; a value that replaces it is read as usual
        if (contents)
            values.insert(key, *contents);
        else if (!values.remove(key))
            return;
        writer->schedule(key, std::move(contents));
    }

    // Adds the elements to the value in memory when it is there (a small one, or one not written yet);
    // otherwise hands the writer only the elements, for the file.
    void append(const QString &key, const QByteArray &elements)
    {
        if (!writer) {
            qWarning().noquote() << "UserDefaults: the domain in" << folder << "is read-only; not changing" << key;
            return;
        }
        if (elements.isEmpty())
            return;
        QWriteLocker locker(&lock);
        if (refusing.contains(key)) {
            qWarning().noquote() << "UserDefaults: the value of" << key << "could not be read; not appending to it";
            return;
        }
        const auto it = values.find(key);
        if (it == values.end()) {
            const QByteArray array = '[' + elements + ']';
            values.insert(key, array);
            writer->schedule(key, array);
            return;
        }
        if (!it->has_value()) {
            writer->scheduleAppend(key, elements);
            return;
        }
        const auto appended = DefaultsKeyFiles::appendedToArray(**it, elements);
        if (!appended) {
            qWarning().noquote() << "UserDefaults: the value of" << key << "is no list; not appending to it";
            return;
        }
        *it = *appended;
        writer->schedule(key, *appended);
    }

    UserDefaults *const q;
    const QString folder;
    // Where values that cannot be used are copied aside; none: they are left as they are.
    const std::function<QString()> dataFolder;
    mutable QReadWriteLock lock;
    // Every key of the domain; a value not asked for yet, or a large one already on disk, is only on disk
    // (nothing).
    QHash<QString, std::optional<QByteArray>> values;
    // Keys whose entry is there but could not be read, with the system's reason.
    QHash<QString, QString> unreadable;
    QSet<QString> undecodable; // keys whose value was read but is no JSON, seen since it was last changed
    QSet<QString> refusing;    // keys whose value must stay as it is
    QList<UnusableValue> unusable;
    std::optional<QString> folderUnreadable; // the folder's entries could not be listed
    std::unique_ptr<DefaultsWriter> writer; // absent for the read-only domains of older names
};

UserDefaults &UserDefaults::shared()
{
    static UserDefaults *const instance = [] {
        auto *domain = new UserDefaults(AppPaths::configFolder() + QLatin1Char('/') + domainFolderName,
                                        std::function<QString()>(&AppPaths::dataFolder));
        // Never destroyed: what is still pending is written when the application quits, or at the latest
        // when the process exits.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, domain, &UserDefaults::flush);
        std::atexit([] { UserDefaults::shared().flush(); });
        return domain;
    }();
    return *instance;
}

UserDefaults::UserDefaults(const QString &folder, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this, folder, false))
{
}

UserDefaults::UserDefaults(const QString &folder, const QString &dataFolder, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this, folder, false, [dataFolder] { return dataFolder; }))
{
}

UserDefaults::UserDefaults(const QString &folder, std::function<QString()> dataFolder)
    : d(std::make_unique<Private>(this, folder, false, std::move(dataFolder)))
{
}

UserDefaults::~UserDefaults() = default; // the writer writes what is pending before it stops

std::unique_ptr<UserDefaults> UserDefaults::olderDomain(const QString &applicationName, Access access)
{
    const QString folder = AppPaths::olderConfigFolder(applicationName) + QLatin1Char('/') + domainFolderName;
    if (applicationName.isEmpty() || applicationName.contains(QLatin1Char('/')) || !QFileInfo(folder).isDir())
        return nullptr;
    if (access == Access::ReadWrite)
        return std::make_unique<UserDefaults>(folder);
    return std::unique_ptr<UserDefaults>(new UserDefaults(folder, ReadOnly));
}

UserDefaults::UserDefaults(const QString &folder, ReadOnlyTag) : d(std::make_unique<Private>(this, folder, true)) {}

bool UserDefaults::contains(const QString &key) const
{
    QReadLocker locker(&d->lock);
    return d->values.contains(key);
}

QStringList UserDefaults::keys() const
{
    QReadLocker locker(&d->lock);
    QStringList keys = d->values.keys();
    keys.sort();
    return keys;
}

QJsonValue UserDefaults::value(const QString &key) const
{
    const QByteArray text = data(key);
    if (text.isNull())
        return QJsonValue::Undefined;
    const QJsonValue decoded = decodeJson(text);
    if (decoded.isUndefined())
        d->keepUndecodableAside(key, text);
    return decoded;
}

QByteArray UserDefaults::data(const QString &key) const
{
    return d->contents(key);
}

void UserDefaults::setValue(const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        d->change(key, std::nullopt);
    else
        d->change(key, encodeJson(value));
}

void UserDefaults::setData(const QString &key, const QByteArray &json)
{
    d->change(key, json);
}

void UserDefaults::appendToArray(const QString &key, const QByteArray &elements)
{
    d->append(key, elements);
}

void UserDefaults::remove(const QString &key)
{
    d->change(key, std::nullopt);
}

bool UserDefaults::flush()
{
    return !d->writer || d->writer->flush();
}

bool UserDefaults::readInPieces(const QString &key, qsizetype pieceSize,
                                const std::function<void(QByteArrayView)> &piece) const
{
    return d->readInPieces(key, pieceSize, piece);
}

void UserDefaults::takeRefusedAppends(const QString &key, const std::function<bool(const QByteArray &)> &keep)
{
    DefaultsKeyFiles::takeRefusedAppends(d->folder, key, keep);
}

std::optional<QString> UserDefaults::readFailure(const QString &key) const
{
    d->contents(key); // reads the key's file unless that happened already
    QReadLocker locker(&d->lock);
    if (const auto it = d->unreadable.constFind(key); it != d->unreadable.cend())
        return *it;
    if (!d->values.contains(key))
        return d->folderUnreadable;
    return std::nullopt;
}

std::optional<QString> UserDefaults::writeFailure() const
{
    return d->writer ? d->writer->failure() : std::nullopt;
}

QString UserDefaults::folder() const
{
    return d->folder;
}

void UserDefaults::noteUnusable(const QString &key, const std::optional<QString> &keptAsidePath)
{
    QWriteLocker locker(&d->lock);
    d->note(UnusableValue{.key = key,
                          .keptAsidePath = keptAsidePath,
                          .readFailure = std::nullopt,
                          .filePath = d->folder + QLatin1Char('/') + DefaultsKeyFiles::fileNameForKey(key),
                          .isRefusingChanges = !keptAsidePath});
}

QList<UserDefaults::UnusableValue> UserDefaults::unusableValues() const
{
    QReadLocker locker(&d->lock);
    return d->unusable;
}
