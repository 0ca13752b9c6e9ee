#pragma once

#include "core/ElementRuns.h"
#include "core/InPlaceJson.h"
#include "core/JsonArraySplitter.h"
#include "core/JsonFields.h"
#include "platform/UserDefaults.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// One list of records kept as a JSON array under one settings key.
//
// Reading decodes the whole list (readEach a piece of its text at a time); a value that does not decode is kept aside (RecoveredValues) before
// anything can replace it, and no write reaches the key until that copy exists. A value whose file is
// there but cannot be read at all is never replaced: writes to the key are refused. The journal of an
// append that was not applied to the list (not whole, or made for another list) is kept aside the same way.
// Appending encodes and writes only the records added.
// Writing takes a snapshot of the list (Qt containers share their data until changed, so this is cheap)
// and encodes it on a worker thread; the newest snapshot wins and older ones not yet encoded are skipped.
class StoredList {
public:
    StoredList(UserDefaults &defaults, QString key, QString dataFolder);
    ~StoredList(); // finishes the writes handed over
    StoredList(const StoredList &) = delete;
    StoredList &operator=(const StoredList &) = delete;

    bool exists() const { return m_defaults.contains(m_key); }

    // The stored list; nothing when the key is absent or its value cannot be read or decoded.
    template <typename T>
    std::optional<QList<T>> read()
    {
        keepRefusedAppendsAside();
        const QByteArray raw = m_defaults.data(m_key);
        if (raw.isNull()) {
            m_readFailure = m_defaults.readFailure(m_key);
            return std::nullopt;
        }
        try {
            return JsonFields::decodeList<T>(raw, DateForm::SecondsSince2001);
        } catch (const DecodeError &) {
            m_unreadable = raw;
            keepUnreadableAside();
            return std::nullopt;
        }
    }

    // Puts each record read after the ones before it.
    struct AppendRecord {
        template <typename T>
        void operator()(QList<T> &records, T &&record) const
        {
            records.append(std::move(record));
        }
    };

    // The stored list read element by element: the elements that decode, in order, each handed with the
    // records kept before it to `keep(records, record)`, which appends it or folds it into the last. The text
    // is read a piece at a time and parsed one element at a time, so reading holds little more than the
    // records kept. When some element does not decode (or the value is no array at all), the whole value is
    // kept aside before anything replaces it; nothing when the key is absent or its value cannot be read or
    // is no array.
    template <typename T, typename Keep = AppendRecord>
    std::optional<QList<T>> readEach(Keep keep = {})
    {
        keepRefusedAppendsAside();
        JsonArraySplitter splitter;
        QByteArray text; // what has arrived and is not split yet
        bool isArray = true;
        bool lostSome = false;
        QList<T> decoded;
        const auto readElements = [&](bool isLast) {
            if (!isArray || !splitter.split(text, isLast)) {
                isArray = false;
                return;
            }
            // A long piece is read in runs side by side; the runs are joined in their order.
            const ElementRuns runs(splitter);
            std::vector<QList<T>> runRecords(size_t(runs.count()));
            std::vector<char> runLostSome(size_t(runs.count()), false);
            runs.readEach([&runRecords, &runLostSome, &keep](qsizetype run, QByteArrayView element) {
                try {
                    keep(runRecords[size_t(run)], decodeElement<T>(element));
                } catch (const DecodeError &) {
                    runLostSome[size_t(run)] = true;
                }
            });
            for (size_t run = 0; run < runRecords.size(); ++run) {
                lostSome = lostSome || runLostSome[run];
                for (T &record : runRecords[run])
                    keep(decoded, std::move(record));
            }
            text.remove(0, splitter.consumed());
        };
        const bool found = m_defaults.readInPieces(m_key, readPieceSize, [&](QByteArrayView piece) {
            text += piece;
            readElements(false);
        });
        if (!found) {
            m_readFailure = m_defaults.readFailure(m_key);
            return std::nullopt;
        }
        readElements(true);
        if (!isArray || lostSome) {
            m_unreadable = m_defaults.data(m_key);
            keepUnreadableAside();
            m_holdsElementsNotRead = true;
        }
        if (!isArray)
            return std::nullopt;
        return decoded;
    }

    template <typename T>
    void write(const QList<T> &records)
    {
        schedule([records] { return JsonFields::encodeList(records, DateForm::SecondsSince2001, QJsonDocument::Compact); });
    }

    // The records of `blocks`, one after the other, written as one list. The text is put together one record at
    // a time: a long history (every streamed piece of a session) never exists as one JSON tree, whose size
    // would grow the memory of every save with the history.
    template <typename T>
    void writeBlocks(const QList<QList<T>> &blocks)
    {
        schedule([blocks] {
            QByteArray text("[");
            for (const QList<T> &block : blocks) {
                for (const T &record : block) {
                    if (text.size() > 1)
                        text += ',';
                    text += QJsonDocument(toJson(record, DateForm::SecondsSince2001)).toJson(QJsonDocument::Compact);
                }
            }
            text += ']';
            return text;
        });
    }

    // Adds the records at the end of the stored list: only they are encoded and written, however long the
    // list. They follow whatever was handed over before them.
    template <typename T>
    void append(const QList<T> &records)
    {
        if (records.isEmpty())
            return;
        scheduleAppend([records] {
            QByteArray elements;
            for (const T &record : records) {
                if (!elements.isEmpty())
                    elements += ',';
                elements += QJsonDocument(toJson(record, DateForm::SecondsSince2001)).toJson(QJsonDocument::Compact);
            }
            return elements;
        });
    }

    // The stored value held something that did not decode (it was kept aside): appending to it would keep
    // that, so the list read is to be written whole once.
    bool holdsElementsNotRead() const { return m_holdsElementsNotRead; }

    // Where a value that did not decode, or a journal not applied, was kept aside (the Recovered folder when
    // both were); nothing when every read succeeded, or when the same bytes had been kept aside before (the
    // user was told then).
    const std::optional<QString> &keptAsidePath() const { return m_keptAsidePath; }
    // Why the stored value could not be read at all (its file is there); writes to the key are refused.
    const std::optional<QString> &readFailure() const { return m_readFailure; }
    // The stored value could not be read, or could not be copied aside yet: writes to the key are refused.
    bool isRefusingWrites() const { return m_readFailure || m_unreadable; }

    // Blocks until every snapshot handed over has reached the settings domain.
    void waitForWrites();

private:
    // How much of a stored value is read at once.
    static constexpr qsizetype readPieceSize = 4 * 1024 * 1024;

    template <typename T>
    static T decodeElement(QByteArrayView text)
    {
        const InPlaceJson document(text, InPlaceJson::InvalidUtf8::Refuse);
        const InPlaceJsonValue element = document.root();
        if (!element.isObject())
            throw DecodeError(QStringLiteral("(element)"), QStringLiteral("is not an object"));
        return fromJson<T>(element, DateForm::SecondsSince2001);
    }

    // Writes handed over and not yet done: a whole list replaces everything before it; appends follow it in order.
    struct Pending {
        std::function<QByteArray()> whole;
        std::vector<std::function<QByteArray()>> appended;
    };
    void schedule(std::function<QByteArray()> encode);
    void scheduleAppend(std::function<QByteArray()> encodeElements);
    void startDraining(); // with m_mutex held
    bool acceptsWrites();
    void drain();
    bool keepUnreadableAside();
    void keepRefusedAppendsAside();
    void tellKeptAside(const QString &path);

    UserDefaults &m_defaults;
    const QString m_key;
    const QString m_dataFolder;
    std::optional<QByteArray> m_unreadable; // read but not yet copied aside
    std::optional<QString> m_keptAsidePath;
    std::optional<QString> m_readFailure;
    bool m_holdsElementsNotRead = false;
    bool m_toldLeftInPlace = false; // the domain was told that no copy could be made

    QThreadPool m_worker;
    QMutex m_mutex;
    Pending m_pending;        // guarded by m_mutex
    bool m_draining = false;  // guarded by m_mutex
};
