#pragma once

#include "core/ElementRuns.h"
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
// Reading decodes the whole list; a value that does not decode is kept aside (RecoveredValues) before
// anything can replace it, and no write reaches the key until that copy exists. A value whose file is
// there but cannot be read at all is never replaced: writes to the key are refused.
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

    // The stored list read element by element: the elements that decode, in order. When some element does
    // not (or the value is no array at all), the whole value is kept aside before anything replaces it;
    // nothing when the key is absent or its value cannot be read or parsed.
    template <typename T>
    std::optional<QList<T>> readEach()
    {
        const QByteArray raw = m_defaults.data(m_key);
        if (raw.isNull()) {
            m_readFailure = m_defaults.readFailure(m_key);
            return std::nullopt;
        }
        const InPlaceJson document(raw, InPlaceJson::InvalidUtf8::Refuse);
        const InPlaceJsonValue root = document.root();
        // A long list is read in runs side by side; the runs are joined in their order.
        const ElementRuns runs(root);
        std::vector<QList<T>> runRecords(size_t(runs.count()));
        std::vector<char> runLostSome(size_t(runs.count()), false);
        qsizetype total = 0;
        for (qsizetype run = 0; run < runs.count(); ++run) {
            runRecords[size_t(run)].reserve(runs.size(run));
            total += runs.size(run);
        }
        runs.readEach([&runRecords, &runLostSome](qsizetype run, const InPlaceJsonValue &element) {
            try {
                if (!element.isObject())
                    throw DecodeError(QStringLiteral("(element)"), QStringLiteral("is not an object"));
                runRecords[size_t(run)].append(fromJson<T>(element, DateForm::SecondsSince2001));
            } catch (const DecodeError &) {
                runLostSome[size_t(run)] = true;
            }
        });
        QList<T> decoded;
        decoded.reserve(total);
        for (QList<T> &records : runRecords)
            decoded.append(std::move(records));
        const bool lostSome = !root.isArray() || std::find(runLostSome.begin(), runLostSome.end(), true) != runLostSome.end();
        if (lostSome) {
            m_unreadable = raw;
            keepUnreadableAside();
        }
        if (!root.isArray())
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

    // Where a value that did not decode was kept aside; nothing when every read succeeded, or when the same
    // value had been kept aside before (the user was told then).
    const std::optional<QString> &keptAsidePath() const { return m_keptAsidePath; }
    // Why the stored value could not be read at all (its file is there); writes to the key are refused.
    const std::optional<QString> &readFailure() const { return m_readFailure; }
    // The stored value could not be read, or could not be copied aside yet: writes to the key are refused.
    bool isRefusingWrites() const { return m_readFailure || m_unreadable; }

    // Blocks until every snapshot handed over has reached the settings domain.
    void waitForWrites();

private:
    void schedule(std::function<QByteArray()> encode);
    void drain();
    bool keepUnreadableAside();

    UserDefaults &m_defaults;
    const QString m_key;
    const QString m_dataFolder;
    std::optional<QByteArray> m_unreadable; // read but not yet copied aside
    std::optional<QString> m_keptAsidePath;
    std::optional<QString> m_readFailure;

    QThreadPool m_worker;
    QMutex m_mutex;
    std::function<QByteArray()> m_next; // guarded by m_mutex
    bool m_draining = false;            // guarded by m_mutex
};
