#include "core/ConversationFiles.h"

#include "core/InPlaceJson.h"
#include "core/JsonArraySplitter.h"
#include "core/PieceWorkers.h"
#include "core/RecoveredValues.h"
#include "platform/AtomicFile.h"
#include "platform/DefaultsKeyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QtConcurrentMap>
#include <QtDebug>
#include <algorithm>
#include <utility>

namespace {
const QString indexName = QStringLiteral("index");
const QString importJournalName = QStringLiteral("import");
const QString summaryName = QStringLiteral("summary");

QByteArray encodeConversation(const Conversation &conversation)
{
    return QJsonDocument(toJson(conversation, DateForm::SecondsSince2001)).toJson(QJsonDocument::Compact);
}

// Read in place: thousands of files are decoded at start-up, and Qt's documents cost several times more.
Conversation decodeConversation(QByteArrayView json)
{
    const InPlaceJson document(json, InPlaceJson::InvalidUtf8::Refuse);
    const InPlaceJsonValue root = document.root();
    if (!root.isObject())
        throw DecodeError(QStringLiteral("(document)"), QStringLiteral("is not a JSON object"));
    return fromJson<Conversation>(root, DateForm::SecondsSince2001);
}

// A chat's file as the store holds it: none of its chats is open yet, so each keeps its text compressed, as a
// chat the user is not reading does.
Conversation decodeStoredConversation(QByteArrayView json)
{
    Conversation conversation = decodeConversation(json);
    conversation.messages = withCompressedText(conversation.messages);
    return conversation;
}

QByteArray encodeSummary(const QList<Conversation> &conversations)
{
    QByteArrayList rows;
    rows.reserve(conversations.size());
    for (const Conversation &conversation : conversations)
        rows << encodeConversation(summaryOf(conversation));
    return '[' + rows.join(',') + ']';
}

std::optional<QList<Conversation>> decodeSummary(QByteArrayView json)
{
    const InPlaceJson document(json, InPlaceJson::InvalidUtf8::Refuse);
    const InPlaceJsonValue root = document.root();
    if (!root.isArray())
        return std::nullopt;
    QList<Conversation> summaries;
    try {
        for (const InPlaceJsonValue &row : root.elements()) {
            if (!row.isObject())
                return std::nullopt;
            summaries << summaryOf(fromJson<Conversation>(row, DateForm::SecondsSince2001));
        }
    } catch (const DecodeError &) {
        return std::nullopt;
    }
    return summaries;
}

QByteArray encodeIndex(const QList<QUuid> &order)
{
    QJsonArray ids;
    for (const QUuid &id : order)
        ids.append(JsonFields::uuidText(id));
    return QJsonDocument(ids).toJson(QJsonDocument::Compact);
}

std::optional<QList<QUuid>> decodeIndex(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isArray())
        return std::nullopt;
    QList<QUuid> order;
    for (const QJsonValue &value : document.array()) {
        const QUuid id(value.toString());
        if (id.isNull())
            return std::nullopt;
        order << id;
    }
    return order;
}

// One conversation file as read: the conversation, or the bytes that did not decode.
struct FileRead {
    QUuid id;
    std::optional<Conversation> conversation;
    std::optional<QByteArray> unreadable; // also an empty file: it holds no chat either
    std::optional<QString> failure; // the file is there but could not be read at all
};
} // namespace

void ConversationFiles::Changes::merge(Changes later)
{
    for (auto it = later.written.begin(); it != later.written.end(); ++it) {
        removed.remove(it.key());
        written.insert(it.key(), std::move(it.value()));
    }
    for (const QUuid &id : std::as_const(later.removed)) {
        written.remove(id);
        removed.insert(id);
    }
    if (later.order)
        order = std::move(later.order);
    if (later.summary)
        summary = std::move(later.summary);
    imported.unite(later.imported);
}

ConversationFiles::ConversationFiles(UserDefaults &defaults, QString key, QString dataFolder)
    : m_defaults(defaults),
      m_key(std::move(key)),
      m_folder(DefaultsKeyFiles::folderForKey(defaults.folder(), m_key)),
      m_dataFolder(std::move(dataFolder))
{
    m_worker.setMaxThreadCount(1);
}

ConversationFiles::~ConversationFiles()
{
    waitForWrites();
}

bool ConversationFiles::exists() const
{
    return m_defaults.contains(m_key) || !DefaultsKeyFiles::keysIn(m_folder).isEmpty();
}

bool ConversationFiles::holdsFiles(const UserDefaults &defaults, const QString &key)
{
    const QStringList names = DefaultsKeyFiles::keysIn(DefaultsKeyFiles::folderForKey(defaults.folder(), key));
    return std::any_of(names.cbegin(), names.cend(), [](const QString &name) { return !QUuid(name).isNull(); });
}

std::optional<QList<Conversation>> ConversationFiles::read()
{
    // What cannot be read at all is never replaced: nothing is written while it lasts.
    m_readFailure = DefaultsKeyFiles::whyFolderIsUnreadable(m_folder);
    if (!m_readFailure && m_defaults.contains(m_key) && m_defaults.data(m_key).isNull())
        m_readFailure = m_defaults.readFailure(m_key);
    if (m_readFailure) {
        m_refusingWrites = true;
        return std::nullopt;
    }
    DefaultsKeyFiles::removeLeftoverTemporaryFiles(m_folder);
    const std::optional<QList<QUuid>> index = readIndex();
    if (m_readFailure) {
        m_refusingWrites = true;
        return std::nullopt;
    }
    const bool singleValueBesideFiles = m_defaults.contains(m_key) && index && !index->isEmpty();
    if (m_defaults.contains(m_key) && !singleValueBesideFiles) {
        if (auto converted = convertSingleValue())
            return converted;
    }
    if (!QFileInfo::exists(m_folder))
        return std::nullopt;
    rollBackImportCutShort(index.value_or(QList<QUuid>())); // no index yet names no chat
    QList<Conversation> conversations = readFiles(index);
    remember(conversations);
    if (singleValueBesideFiles)
        mergeSingleValue(conversations);
    else
        refreshSummary(conversations);
    return conversations;
}

std::optional<QList<Conversation>> ConversationFiles::readSummary() const
{
    if (m_defaults.contains(m_key))
        return std::nullopt;
    const std::optional<QByteArray> raw = DefaultsKeyFiles::read(m_folder, summaryName).contents;
    const std::optional<QByteArray> index = DefaultsKeyFiles::read(m_folder, indexName).contents;
    if (!raw || !index)
        return std::nullopt;
    std::optional<QList<Conversation>> summaries = decodeSummary(*raw);
    const std::optional<QList<QUuid>> order = decodeIndex(*index);
    if (!summaries || !order || summaries->size() != order->size())
        return std::nullopt;
    // A summary on disk is as new as the files, as every write takes it away first; an earlier version of
    // the application wrote none, and the index tells whether it added or removed chats since.
    for (qsizetype i = 0; i < order->size(); ++i) {
        if (summaries->at(i).id != order->at(i))
            return std::nullopt;
    }
    return summaries;
}

std::optional<Conversation> ConversationFiles::readChat(const QUuid &id) const
{
    const std::optional<QByteArray> raw = DefaultsKeyFiles::read(m_folder, JsonFields::uuidText(id)).contents;
    if (!raw)
        return std::nullopt;
    try {
        return decodeStoredConversation(*raw);
    } catch (const DecodeError &) {
        return std::nullopt;
    }
}

void ConversationFiles::refreshSummary(const QList<Conversation> &conversations)
{
    // Files left as they are would be missing from it.
    if (m_refusingWrites || m_fileReadFailure || m_unreadableLeftIn)
        return;
    QList<Conversation> summaries;
    summaries.reserve(conversations.size());
    for (const Conversation &conversation : conversations)
        summaries << summaryOf(conversation);
    if (readSummary() == summaries)
        return;
    // With the index as read: the summary is checked against it.
    Changes summary;
    summary.order = m_knownOrder;
    summary.summary = conversations;
    QMutexLocker locker(&m_mutex);
    startDraining(std::move(summary));
}

std::optional<QList<QUuid>> ConversationFiles::readIndex()
{
    const DefaultsKeyFiles::ReadOutcome read = DefaultsKeyFiles::read(m_folder, indexName);
    m_readFailure = read.failure;
    const std::optional<QByteArray> &raw = read.contents;
    if (!raw)
        return std::nullopt;
    if (auto order = decodeIndex(*raw))
        return order;
    // The files hold every chat; only their order is lost, and the index is rewritten at the next change.
    keepAside(m_key + QStringLiteral("-index"), *raw);
    return QList<QUuid>();
}

void ConversationFiles::rollBackImportCutShort(const QList<QUuid> &index)
{
    const std::optional<QByteArray> journal = DefaultsKeyFiles::read(m_folder, importJournalName).contents;
    if (!journal)
        return;
    const QSet<QUuid> indexed(index.cbegin(), index.cend());
    for (const QUuid &id : decodeIndex(*journal).value_or(QList<QUuid>())) {
        if (!indexed.contains(id))
            (void)DefaultsKeyFiles::remove(m_folder, JsonFields::uuidText(id));
    }
    (void)DefaultsKeyFiles::remove(m_folder, importJournalName);
}

QList<Conversation> ConversationFiles::readFiles(const std::optional<QList<QUuid>> &index)
{
    QSet<QUuid> present;
    for (const QString &name : DefaultsKeyFiles::keysIn(m_folder)) {
        if (const QUuid id(name); !id.isNull())
            present.insert(id);
    }
    // The index's order first; files it does not name (an addition cut short before the index was
    // written) after it.
    QList<QUuid> ids;
    for (const QUuid &id : index.value_or(QList<QUuid>())) {
        if (present.remove(id))
            ids << id;
    }
    const qsizetype indexed = ids.size();
    ids += present.values();

    const QList<FileRead> reads = QtConcurrent::blockingMapped(pieceWorkers(), ids, [this](const QUuid &id) {
        FileRead read{id, std::nullopt, {}, std::nullopt};
        // A file that cannot be read at all (its permissions) stays where it is, out of the list: no save
        // writes or removes a chat it does not hold.
        DefaultsKeyFiles::ReadOutcome file = DefaultsKeyFiles::read(m_folder, JsonFields::uuidText(id));
        read.failure = std::move(file.failure);
        const std::optional<QByteArray> &raw = file.contents;
        if (!raw)
            return read;
        try {
            read.conversation = decodeStoredConversation(*raw);
        } catch (const DecodeError &) {
            read.unreadable = *raw;
        }
        return read;
    });

    QList<Conversation> conversations;
    QList<Conversation> unindexed;
    for (qsizetype i = 0; i < reads.size(); ++i) {
        const FileRead &read = reads.at(i);
        if (read.conversation)
            (i < indexed ? conversations : unindexed) << *read.conversation;
        else if (read.failure && !m_fileReadFailure)
            m_fileReadFailure = read.failure;
        else if (read.unreadable) {
            // A file whose copy could not be made stays where it is, out of the list, and is tried again next time.
            if (keepAside(m_key + QLatin1Char('-') + JsonFields::uuidText(read.id), *read.unreadable))
                (void)DefaultsKeyFiles::remove(m_folder, JsonFields::uuidText(read.id)); // its bytes live on in the copy
            else if (!m_unreadableLeftIn)
                m_unreadableLeftIn = m_folder;
        }
    }
    std::stable_sort(unindexed.begin(), unindexed.end(),
                     [](const Conversation &a, const Conversation &b) { return a.createdAt < b.createdAt; });
    return conversations + unindexed;
}

std::optional<QList<Conversation>> ConversationFiles::readSingleValue(const QByteArray &raw, QByteArray &unreadLeft)
{
    QByteArrayList left;
    JsonArraySplitter elements;
    if (!elements.split(raw, true))
        return std::nullopt;
    QList<Conversation> conversations;
    QHash<QUuid, int> occurrences;
    for (qsizetype i = 0; i < elements.count(); ++i) {
        const QByteArrayView element = elements.element(i);
        try {
            Conversation conversation = decodeConversation(element);
            // Files are named by id: a later chat with an id taken keeps its own file under an id made from
            // the two, the same at every start.
            if (const int occurrence = ++occurrences[conversation.id]; occurrence > 1)
                conversation.id = QUuid::createUuidV5(conversation.id, QByteArray::number(occurrence));
            conversations << std::move(conversation);
        } catch (const DecodeError &) {
            if (!keepAside(m_key + QStringLiteral("-element-%1").arg(i + 1), element.toByteArray()))
                left << element.toByteArray();
        }
    }
    unreadLeft = left.isEmpty() ? QByteArray() : '[' + left.join(',') + ']';
    return conversations;
}

std::optional<QList<Conversation>> ConversationFiles::convertSingleValue()
{
    const QByteArray raw = m_defaults.data(m_key);
    QByteArray unreadLeft;
    std::optional<QList<Conversation>> decoded = readSingleValue(raw, unreadLeft);
    if (!decoded) {
        if (keepAside(m_key, raw))
            takeOutSingleValue({});
        else
            m_refusingWrites = true;
        return std::nullopt;
    }
    const QList<Conversation> conversations = std::move(*decoded);
    // A chat that could not be copied aside lives on only in the older value, which keeps it.
    if (!unreadLeft.isEmpty())
        m_unreadableLeftIn = m_defaults.folder();
    Changes all;
    QList<QUuid> order;
    for (const Conversation &conversation : std::as_const(conversations)) {
        all.written.insert(conversation.id, conversation);
        order << conversation.id;
    }
    all.order = order;
    all.summary = conversations;
    remember(conversations);
    // The chats are shown at once; their files are written in the background, and the older value goes only
    // once all of them and the index are durable (until then every start converts it again).
    QMutexLocker locker(&m_mutex);
    m_takeOutSingleValueOnceWritten = true;
    m_singleValueUnreadLeft = unreadLeft;
    startDraining(std::move(all));
    return conversations;
}

void ConversationFiles::mergeSingleValue(QList<Conversation> &conversations)
{
    const QByteArray raw = m_defaults.data(m_key);
    QByteArray unreadLeft;
    const std::optional<QList<Conversation>> older = readSingleValue(raw, unreadLeft);
    if (!older) {
        if (keepAside(m_key, raw))
            takeOutSingleValue({});
        else if (!m_unreadableLeftIn)
            m_unreadableLeftIn = m_defaults.folder(); // it stays where it is, and is tried again next time
        return;
    }
    if (!unreadLeft.isEmpty() && !m_unreadableLeftIn)
        m_unreadableLeftIn = m_defaults.folder();
    QSet<QUuid> present;
    for (const Conversation &conversation : std::as_const(conversations))
        present.insert(conversation.id);
    Changes added;
    for (const Conversation &conversation : *older) {
        if (present.contains(conversation.id))
            continue;
        present.insert(conversation.id);
        conversations << conversation;
        added.written.insert(conversation.id, conversation);
    }
    if (added.isEmpty()) {
        // Every chat it holds is in the files or kept aside; what could not be kept stays, alone.
        if (unreadLeft != raw)
            takeOutSingleValue(unreadLeft);
        return;
    }
    remember(conversations);
    added.order = m_knownOrder;
    added.summary = conversations;
    // As in a conversion, the older value goes only once the files of its chats and the index are durable.
    QMutexLocker locker(&m_mutex);
    m_takeOutSingleValueOnceWritten = true;
    m_singleValueUnreadLeft = unreadLeft;
    startDraining(std::move(added));
}

void ConversationFiles::takeOutSingleValue(const QByteArray &unreadLeft)
{
    if (unreadLeft.isEmpty())
        m_defaults.remove(m_key);
    else
        m_defaults.setData(m_key, unreadLeft);
    m_defaults.flush();
}

bool ConversationFiles::keepAside(const QString &name, const QByteArray &raw)
{
    if (const auto copy = RecoveredValues::keepAside(m_dataFolder, name, raw)) {
        if (copy->isNew) // a copy made at an earlier start was told then
            m_keptAside << copy->path;
        return true;
    }
    qWarning().noquote() << "Chats: cannot keep an unreadable file aside in" << RecoveredValues::folder(m_dataFolder);
    return false;
}

std::optional<QString> ConversationFiles::keptAsidePath() const
{
    if (m_keptAside.isEmpty())
        return std::nullopt;
    return m_keptAside.size() == 1 ? m_keptAside.first() : RecoveredValues::folder(m_dataFolder);
}

void ConversationFiles::remember(const QList<Conversation> &conversations)
{
    m_known.clear();
    m_knownOrder.clear();
    for (const Conversation &conversation : conversations) {
        m_known.insert(conversation.id, conversation);
        m_knownOrder << conversation.id;
    }
}

void ConversationFiles::write(const QList<Conversation> &conversations)
{
    if (m_refusingWrites)
        return;
    Changes changes = changesFor(conversations);
    if (changes.isEmpty())
        return;
    changes.summary = summarySource(conversations);
    QMutexLocker locker(&m_mutex);
    startDraining(std::move(changes));
}

void ConversationFiles::writeImport(const QList<Conversation> &conversations, const QSet<QUuid> &imported)
{
    if (m_refusingWrites)
        return;
    Changes changes = changesFor(conversations);
    for (const QUuid &id : imported) {
        if (changes.written.contains(id))
            changes.imported.insert(id);
    }
    if (changes.isEmpty())
        return;
    changes.summary = summarySource(conversations);
    QMutexLocker locker(&m_mutex);
    startDraining(std::move(changes));
}

std::optional<QList<Conversation>> ConversationFiles::summarySource(const QList<Conversation> &conversations)
{
    // A chat only listed may show what its file does not hold: the next read writes the summary from the files.
    if (std::any_of(conversations.cbegin(), conversations.cend(), [](const Conversation &c) { return !c.messagesLoaded; }))
        return std::nullopt;
    return conversations;
}

ConversationFiles::Changes ConversationFiles::changesFor(const QList<Conversation> &conversations)
{
    Changes changes;
    bool sameOrder = conversations.size() == m_knownOrder.size();
    for (qsizetype i = 0; i < conversations.size(); ++i) {
        const Conversation &conversation = conversations.at(i);
        sameOrder = sameOrder && m_knownOrder.at(i) == conversation.id;
        // Only listed: what its file holds is all there is of it, and stays.
        if (!conversation.messagesLoaded)
            continue;
        // Unchanged chats share their messages with what was written, so this compares little.
        const auto known = m_known.find(conversation.id);
        if (known == m_known.end()) {
            m_known.insert(conversation.id, conversation);
        } else if (*known == conversation) {
            // The same chat may hold its text in another form (compressed once the user left it): the
            // caller's copy is kept, so that the text is held once.
            if (!known->messages.isSharedWith(conversation.messages))
                *known = conversation;
            continue;
        } else {
            *known = conversation;
        }
        changes.written.insert(conversation.id, conversation);
    }
    // The same ids in the same order: nothing went. Otherwise the chats no longer listed go, and the order
    // is written.
    if (!sameOrder) {
        QList<QUuid> order;
        order.reserve(conversations.size());
        for (const Conversation &conversation : conversations)
            order << conversation.id;
        const QSet<QUuid> current(order.cbegin(), order.cend());
        for (auto it = m_known.begin(); it != m_known.end();) {
            if (current.contains(it.key())) {
                ++it;
                continue;
            }
            changes.removed.insert(it.key());
            it = m_known.erase(it);
        }
        if (order != m_knownOrder)
            changes.order = order;
        m_knownOrder = std::move(order);
    }
    return changes;
}

void ConversationFiles::retryFailedWrites()
{
    QMutexLocker locker(&m_mutex);
    if (m_failed.isEmpty())
        return;
    Changes retry = std::exchange(m_failed, {});
    retry.merge(std::exchange(m_pending, {})); // what came since stays on top
    startDraining(std::move(retry));
}

bool ConversationFiles::waitForWrites()
{
    retryFailedWrites(); // waiting means the caller wants it on disk (the quit does)
    m_worker.waitForDone();
    QMutexLocker locker(&m_mutex);
    return m_failed.isEmpty();
}

std::optional<QString> ConversationFiles::writeFailure() const
{
    QMutexLocker locker(&m_mutex);
    return m_failure;
}

void ConversationFiles::setWriteFailureChanged(std::function<void()> changed)
{
    m_writeFailureChanged = std::move(changed);
}

void ConversationFiles::startDraining(Changes changes)
{
    m_pending.merge(std::move(changes));
    if (!m_draining) {
        m_draining = true;
        m_worker.start([this] { drain(); });
    }
}

void ConversationFiles::drain()
{
    for (;;) {
        Changes changes;
        {
            QMutexLocker locker(&m_mutex);
            if (m_pending.isEmpty()) {
                m_draining = false;
                return;
            }
            // What failed before is tried again, under what came since.
            changes = std::exchange(m_failed, {});
            changes.merge(std::exchange(m_pending, {}));
        }
        if (apply(std::move(changes)) && std::exchange(m_takeOutSingleValueOnceWritten, false))
            takeOutSingleValue(std::exchange(m_singleValueUnreadLeft, {}));
    }
}

bool ConversationFiles::apply(Changes changes)
{
    Changes failed;
    std::optional<QString> reason = AtomicFile::createFolder(m_folder);
    const auto attempt = [&reason](std::optional<QString> failure) {
        if (failure && !reason)
            reason = failure;
        return !failure;
    };
    // The summary goes before any file changes, and comes back once they all have: a summary on disk is
    // never older than the files.
    const bool changesFiles = !changes.written.isEmpty() || !changes.removed.isEmpty() || changes.order;
    if (!reason && changesFiles && m_summaryMayBeOnDisk && attempt(DefaultsKeyFiles::remove(m_folder, summaryName)))
        m_summaryMayBeOnDisk = false;
    const bool summaryInTheWay = changesFiles && m_summaryMayBeOnDisk;
    // The journal of an import is on disk before any of its chats: a start finds what to take back.
    if (!reason && !changes.imported.isEmpty()) {
        QList<QUuid> imported(changes.imported.cbegin(), changes.imported.cend());
        attempt(DefaultsKeyFiles::write(m_folder, importJournalName, encodeIndex(imported)));
    }
    if (!reason) {
        // While converting, the older value still holds every chat, so the files need not reach the disk one
        // by one: they are written unsynced and made durable together by one sync of the file system, before
        // the index names them and the older value goes. Otherwise each file is synced as it is written.
        const bool converting = m_takeOutSingleValueOnceWritten;
        const auto durability = converting ? AtomicFile::Durability::scratch : AtomicFile::Durability::synced;
        // Side by side: a conversion or an import writes thousands of files.
        const QList<QUuid> ids = changes.written.keys();
        const QList<std::optional<QString>> failures = QtConcurrent::blockingMapped(pieceWorkers(), ids, [&](const QUuid &id) {
            return DefaultsKeyFiles::write(m_folder, JsonFields::uuidText(id), encodeConversation(changes.written.value(id)),
                                           durability);
        });
        for (qsizetype i = 0; i < ids.size(); ++i) {
            if (!attempt(failures.at(i)))
                failed.written.insert(ids.at(i), changes.written.value(ids.at(i)));
        }
        // Files that may not have reached the disk are written again with the next change.
        if (converting && !ids.isEmpty() && !attempt(AtomicFile::syncFileSystem(m_folder)))
            failed.written = changes.written;
    } else {
        failed.written = changes.written;
    }
    for (const QUuid &id : std::as_const(changes.removed)) {
        if (summaryInTheWay || !attempt(DefaultsKeyFiles::remove(m_folder, JsonFields::uuidText(id))))
            failed.removed.insert(id);
    }
    // The index names only chats whose files are on disk: it waits until they all are.
    if (changes.order && (summaryInTheWay || !failed.written.isEmpty() || !attempt(DefaultsKeyFiles::write(m_folder, indexName, encodeIndex(*changes.order)))))
        failed.order = changes.order;
    // Once the index names the imported chats, they are the store's: the journal goes.
    if (!changes.imported.isEmpty()) {
        if (failed.order || !failed.written.isEmpty() || !attempt(DefaultsKeyFiles::remove(m_folder, importJournalName)))
            failed.imported = changes.imported;
    }
    // The summary only speeds up the next start, which reads the files when it is missing: it need not reach
    // the disk, and it waits until the files it lists are all written.
    if (changes.summary && !failed.isEmpty())
        failed.summary = std::move(changes.summary);
    else if (changes.summary) {
        m_summaryMayBeOnDisk = true;
        if (DefaultsKeyFiles::write(m_folder, summaryName, encodeSummary(*changes.summary), AtomicFile::Durability::scratch)
            && !DefaultsKeyFiles::remove(m_folder, summaryName))
            m_summaryMayBeOnDisk = false;
    }

    const bool succeeded = failed.isEmpty();
    bool failureChanged = false;
    {
        QMutexLocker locker(&m_mutex);
        m_failed.merge(std::move(failed));
        const std::optional<QString> failure = m_failed.isEmpty() ? std::nullopt : reason;
        failureChanged = failure != m_failure;
        if (failureChanged)
            m_failure = failure;
    }
    if ((failureChanged || !succeeded) && m_writeFailureChanged)
        m_writeFailureChanged();
    return succeeded;
}
