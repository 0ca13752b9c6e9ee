#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// One settings domain: a folder holding one file per key, each the key's value as JSON text.
// Opening completes the appends a crash interrupted and lists the keys only; each value is read when first asked for and then kept in memory, except a
// large one (a long stored list), which is read from its file whenever asked for and kept only while a
// change of it is not on disk yet. Every change is written atomically off the main thread (latest value
// wins) and everything pending is flushed at quit.
//
// What cannot be read is never overwritten: a value whose file is there but cannot be read is left as it
// is, and changes to its key are refused; a value read by value() that is no JSON (a file cut short) is
// first copied to the Recovered folder of the domain's data folder (RecoveredValues), and changes to it
// are refused while no copy could be made. Each such value is listed by unusableValues().
class UserDefaults : public QObject {
    Q_OBJECT
public:
    // The application's own domain ($XDG_CONFIG_HOME/Ovri/defaults); created on first use, never destroyed.
    static UserDefaults &shared();

    // A domain kept in `folder` (tests open their own on temporary folders). Values that cannot be used are
    // copied aside into `dataFolder`'s Recovered folder; without one they are left as they are.
    explicit UserDefaults(const QString &folder, QObject *parent = nullptr);
    UserDefaults(const QString &folder, const QString &dataFolder, QObject *parent = nullptr);
    ~UserDefaults() override;

    // How an older application name's domain is opened: read-only for the one-time migration, or writable to
    // take out what must not stay there (keys it kept in the clear, once they are safe elsewhere).
    enum class Access { ReadOnly, ReadWrite };

    // The domain of an older application name ($XDG_CONFIG_HOME/<name>/defaults); null when that name has none.
    static std::unique_ptr<UserDefaults> olderDomain(const QString &applicationName, Access access = Access::ReadOnly);

    bool contains(const QString &key) const;
    QStringList keys() const;

    // The value of `key`, Undefined when absent or unreadable (see readFailure).
    QJsonValue value(const QString &key) const;
    // The raw JSON text of `key` (for large encoded lists); null when absent or unreadable.
    QByteArray data(const QString &key) const;
    // Hands the raw JSON text of `key` to `piece` in pieces of at most `pieceSize` bytes, in order, so a long
    // value is never held whole (one kept in memory comes as one piece). False when absent or unreadable.
    // Elements appended to the value meanwhile must wait until it has been read.
    bool readInPieces(const QString &key, qsizetype pieceSize, const std::function<void(QByteArrayView piece)> &piece) const;
    // Why the stored value of `key` could not be read, in the system's words ("Is a directory",
    // "Permission denied"): its file is there but cannot be read, or the folder cannot be listed. Nothing
    // when it was read or is truly absent. Changes to such a key are refused: they would replace it.
    std::optional<QString> readFailure(const QString &key) const;

    // Hands each journal of an append to `key` that was not applied (not whole, or made for another list) to
    // `keep`, as it lies on disk, and forgets the ones it kept (returned true for).
    void takeRefusedAppends(const QString &key, const std::function<bool(const QByteArray &journal)> &keep);

    void setValue(const QString &key, const QJsonValue &value);
    // Stores already-encoded JSON text without parsing it; cheap for the caller whatever its size.
    void setData(const QString &key, const QByteArray &json);
    // Adds already-encoded JSON values, joined by commas, at the end of the array stored under `key` (an
    // absent key becomes the array of them). Only they are written, however long the array: a long list
    // that grows a little at a time costs what it gains. Refused (logged) when the value is no array.
    void appendToArray(const QString &key, const QByteArray &elements);
    void remove(const QString &key);

    // Blocks until every change made so far is durable on disk, trying once more what failed before.
    // False when some change could not be written; a read-only domain has nothing to write.
    bool flush();

    // Why some change is not on disk yet, in the system's words ("No space left on device"), or why the
    // folder refuses writes; nothing when everything is written. A change that failed stays in memory and
    // is tried again: at the next change, at every flush, and on its own after a growing pause.
    std::optional<QString> writeFailure() const;

    QString folder() const;

    // A stored value that was found but could not be used.
    struct UnusableValue {
        QString key;
        std::optional<QString> keptAsidePath; // where its copy is (no JSON); changes to it are saved
        std::optional<QString> readFailure;   // why its file could not be read; it is left, changes are refused
        QString filePath;                     // where it lies
        bool isRefusingChanges = false;       // left as it is: no copy of it could be made, or none was read
    };
    // The values found so far that could not be used, in the order they were found. A value kept aside at an
    // earlier start (the same bytes are in the Recovered folder) is not listed again: the user was told then.
    QList<UnusableValue> unusableValues() const;
    // A reader that decodes the value of `key` itself found it unusable: it copied it to `keptAsidePath`, or
    // (nothing) could not, and leaves it as it is. Listed by unusableValues(), in place of what was said of
    // the key before.
    void noteUnusable(const QString &key, const std::optional<QString> &keptAsidePath);

signals:
    // writeFailure() changed; sent on the thread the domain lives on.
    void writeFailureChanged();
    // unusableValues() gained a value; sent on the thread the domain lives on.
    void unusableValuesChanged();

private:
    enum ReadOnlyTag { ReadOnly };
    // A domain that is only read: changes to it are refused.
    UserDefaults(const QString &folder, ReadOnlyTag);
    UserDefaults(const QString &folder, std::function<QString()> dataFolder);

    class Private;
    std::unique_ptr<Private> d;
};
