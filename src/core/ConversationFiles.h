#pragma once

#include "core/Conversation.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUuid>
#include <functional>
#include <optional>

// The saved chats, one file per conversation, so that a save writes only the chats that changed.
//
// They live in the folder of their settings key, inside the settings domain's folder: "<id>.json" holds one
// conversation (compact JSON, dates as seconds since 2001) and "index.json" the ids in storage order.
// Older installations kept the whole list as the key's one value; the first read converts it, and that
// value is removed only once every file of the converted form is durable. Such a value found beside the
// files (an older version ran again, a backup was restored) adds the chats the files do not hold, and goes
// in the same way. A chat of it that does not decode and cannot be copied aside stays in it, alone: the
// chats the files took never come back from it, so one the user deleted stays deleted.
//
// A file, or a chat of the older value, that does not decode is copied to the Recovered folder before
// anything can replace it; the other chats load as usual. Writing hands the changes to a worker thread; changes handed over while it
// is busy are merged, the newest version of each chat winning.
class ConversationFiles {
public:
    ConversationFiles(UserDefaults &defaults, QString key, QString dataFolder);
    ~ConversationFiles(); // finishes the writes handed over
    ConversationFiles(const ConversationFiles &) = delete;
    ConversationFiles &operator=(const ConversationFiles &) = delete;

    // Whether anything is stored, in either form.
    bool exists() const;
    // Whether the domain holds chats as files under `key` (the older single value is not looked at).
    static bool holdsFiles(const UserDefaults &defaults, const QString &key);

    // The stored chats in storage order; nothing when none are stored or the older value does not decode.
    // The chats read from files come with their text compressed (`withCompressedText`). Runs on any thread,
    // before any write.
    std::optional<QList<Conversation>> read();

    // The chats as the summary beside the index lists them (`summaryOf`: every field but the messages), read
    // in milliseconds where read() takes seconds. Every write takes the summary away before it changes a file
    // and writes it again once all of them are written, so a summary on disk is as new as the files; read()
    // writes it again when it is missing or lists the chats otherwise. Nothing when there is none, it does
    // not decode, or it lists other chats than the index (an earlier version changed them). Runs on any
    // thread, before read().
    std::optional<QList<Conversation>> readSummary() const;
    // One stored chat read from its file, its text compressed; nothing when the file is not there or does
    // not decode. Reads the file only, so it may run while read() runs on another thread.
    std::optional<Conversation> readChat(const QUuid &id) const;

    // Writes the chats of `conversations` that differ from what was read or written before, and the order
    // when it changed; a chat no longer in the list has its file removed. A chat whose messages are not
    // loaded (`messagesLoaded` false) is never written: its file keeps what it holds.
    void write(const QList<Conversation> &conversations);
    // As write(), where the chats of `imported` are new and come as one: until the index names them, a
    // journal beside it names them too, and a start that finds the journal removes those the index does not
    // name, so an import cut short leaves none of its chats. waitForWrites() tells whether they are on disk.
    void writeImport(const QList<Conversation> &conversations, const QSet<QUuid> &imported);
    // Hands what failed to the worker again, without waiting.
    void retryFailedWrites();
    // Tries again what failed, then blocks until every change handed over is durable; false when some file could not be written (it is
    // tried again with the next change).
    bool waitForWrites();

    // Why changes are not on disk yet, in the system's words; nothing once every change is written.
    std::optional<QString> writeFailure() const;
    // Called on the writing thread whenever writeFailure() changes, and after every attempt that failed.
    void setWriteFailureChanged(std::function<void()> changed);

    // Where an unreadable value was kept: the copy's path, or the Recovered folder when there are several.
    std::optional<QString> keptAsidePath() const;
    // Why the stored chats could not be read at all (the folder or the older value is there but unreadable).
    const std::optional<QString> &readFailure() const { return m_readFailure; }
    // Why some chat files that are there could not be read at all; they are left as they are.
    const std::optional<QString> &fileReadFailure() const { return m_fileReadFailure; }
    // Where chats that did not decode, and could not be copied aside either, were left as they are.
    const std::optional<QString> &unreadableLeftIn() const { return m_unreadableLeftIn; }
    // What could not be read, or not copied aside, is left where it is, and changes are not saved.
    bool isRefusingWrites() const { return m_refusingWrites; }

    // The folder of the files.
    QString folder() const { return m_folder; }

private:
    // What one write changes on disk.
    struct Changes {
        QHash<QUuid, Conversation> written;
        QSet<QUuid> removed;
        std::optional<QList<QUuid>> order;
        QSet<QUuid> imported; // of `written`: new chats of an import, named by the journal until indexed
        std::optional<QList<Conversation>> summary; // the whole list, written as the summary once the rest is

        bool isEmpty() const { return written.isEmpty() && removed.isEmpty() && !order && !summary; }
        // `later` on top of these: the newest version of each chat wins.
        void merge(Changes later);
    };

    std::optional<QList<QUuid>> readIndex();
    // Removes the chats of an import cut short (named by its journal, not by `index`) and the journal.
    void rollBackImportCutShort(const QList<QUuid> &index);
    // What the summary written with `conversations` lists: them, unless one is only listed.
    static std::optional<QList<Conversation>> summarySource(const QList<Conversation> &conversations);
    // What writing `conversations` changes, as write() describes.
    Changes changesFor(const QList<Conversation> &conversations);
    QList<Conversation> readFiles(const std::optional<QList<QUuid>> &index);
    // The chats of the older single value, read one element at a time. An element that does not decode costs
    // only itself: it is kept aside, or, when no copy could be made, left in `unreadLeft` (the array of such
    // elements, which must stay in the value; empty when there is none). A chat whose id an earlier one has
    // stays too, under an id of its own. Nothing when the value is no array at all.
    std::optional<QList<Conversation>> readSingleValue(const QByteArray &raw, QByteArray &unreadLeft);
    std::optional<QList<Conversation>> convertSingleValue();
    void mergeSingleValue(QList<Conversation> &conversations);
    // Takes the older value out once its chats are in the files: it goes, or keeps only `unreadLeft`.
    void takeOutSingleValue(const QByteArray &unreadLeft);
    bool keepAside(const QString &name, const QByteArray &raw);
    // Has the summary written again when it does not list `conversations` as read.
    void refreshSummary(const QList<Conversation> &conversations);
    void remember(const QList<Conversation> &conversations);
    // Files first, then removals, then the index: a crash never leaves the index naming a chat whose
    // file was not written. Changes that failed are kept to be tried again.
    bool apply(Changes changes);
    // Hands `changes` to the worker; called with m_mutex held.
    void startDraining(Changes changes);
    void drain();

    UserDefaults &m_defaults;
    const QString m_key;
    const QString m_folder;
    const QString m_dataFolder;
    QStringList m_keptAside;
    bool m_refusingWrites = false;
    std::optional<QString> m_readFailure;
    std::optional<QString> m_fileReadFailure;
    std::optional<QString> m_unreadableLeftIn;

    // What the files hold, as far as this object knows; used on the caller's thread only.
    QHash<QUuid, Conversation> m_known;
    QList<QUuid> m_knownOrder;

    QThreadPool m_worker;
    mutable QMutex m_mutex;
    Changes m_pending;      // guarded by m_mutex
    Changes m_failed;        // guarded by m_mutex: tried again with the next change
    bool m_draining = false; // guarded by m_mutex
    std::optional<QString> m_failure; // guarded by m_mutex
    // The worker's, once the conversion handed them over: whether the older value is taken out once the files
    // are written, and what stays of it.
    bool m_takeOutSingleValueOnceWritten = false;
    bool m_summaryMayBeOnDisk = true; // the worker's: whether a change of the files must take the summary away first
    QByteArray m_singleValueUnreadLeft;
    std::function<void()> m_writeFailureChanged;
};
