/*
 * Sends one prompt to several models at once and shows their slots as list rows. run() resets the
 * slots and starts one stream() for each without awaiting it; a stream opens its request, fills
 * its slot through readEvents() or readDocument() and reports to streamEnded(), whose countdown
 * wakes run() through runEnded. A slot can vanish while its request waits, so the coroutines hold
 * it by QPointer and test it again before use. m_requests keeps the tokens by which discard() and
 * the destructor stop running requests.
 */
#include "chat/CompareViewModel.h"

#include "providers/HttpStream.h"
#include "providers/NetworkError.h"
#include "providers/ProviderRequests.h"
#include "providers/TavoAPIService.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString apiErrorText = QStringLiteral("API error — check your key and model availability.");
const QString unreadableAnswerText = QStringLiteral("The service's answer could not be read.");

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QJsonObject message(const QString &role, const QString &content)
{
    return {{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
}

// The content of the first choice's message of a whole (not streamed) completion.
std::optional<QString> completionText(const QByteArray &body)
{
    // Qt gives empty objects and arrays or an undefined value for whatever is missing or of
    // another type, so a malformed body falls through the whole chain and ends as nullopt.
    const QJsonValue content = QJsonDocument::fromJson(body)
                                   .object()
                                   .value(QLatin1String("choices"))
                                   .toArray()
                                   .first()
                                   .toObject()
                                   .value(QLatin1String("message"))
                                   .toObject()
                                   .value(QLatin1String("content"));
    return content.isString() ? std::optional(content.toString()) : std::nullopt;
}

} // namespace

CompareViewModel::CompareViewModel(QObject *parent) : QAbstractListModel(parent) {}

CompareViewModel::~CompareViewModel()
{
    m_closing = true; // requests that end now have no slot list and no run left to report to
    const QList<CancellationToken> requests = m_requests.values();
    for (const CancellationToken &request : requests)
        request.cancel();
    if (m_runningStreams > 0)
        emit runEnded(); // a run still awaited ends with its comparison
}

int CompareViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_slots.size());
}

QVariant CompareViewModel::data(const QModelIndex &index, int role) const
{
    // checkIndex() also tests the row against rowCount(), which keeps the at() below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    CompareSlot *slot = m_slots.at(index.row());
    if (role == SlotRole)
        return QVariant::fromValue<QObject *>(slot);
    if (role == ModelIdRole)
        return slot->modelId();
    return {};
}

QHash<int, QByteArray> CompareViewModel::roleNames() const
{
    return {{SlotRole, "slot"}, {ModelIdRole, "modelId"}};
}

void CompareViewModel::setPrompt(const QString &prompt)
{
    if (prompt == m_prompt)
        return;
    m_prompt = prompt;
    emit promptChanged();
    updateCanRun();
}

void CompareViewModel::setSystemPrompt(const QString &systemPrompt)
{
    if (systemPrompt == m_systemPrompt)
        return;
    m_systemPrompt = systemPrompt;
    emit systemPromptChanged();
}

bool CompareViewModel::canRun() const
{
    return !isBlank(m_prompt) && m_slots.size() >= 2 && m_slots.size() <= maxSlots && !m_isRunning;
}

void CompareViewModel::updateCanRun()
{
    // m_canRun is the value last announced, while canRun() is computed afresh; comparing the two
    // emits the signal only when the answer flips.
    if (canRun() == m_canRun)
        return;
    m_canRun = canRun();
    emit canRunChanged();
}

void CompareViewModel::setIsRunning(bool running)
{
    if (running == m_isRunning)
        return;
    m_isRunning = running;
    emit isRunningChanged();
    updateCanRun();
}

QStringList CompareViewModel::slotModelIds() const
{
    QStringList ids;
    for (const CompareSlot *slot : m_slots)
        ids << slot->modelId();
    return ids;
}

void CompareViewModel::addSlot(const QString &modelId)
{
    if (m_slots.size() >= maxSlots || slotModelIds().contains(modelId))
        return;
    // The list has to change between the begin and end calls, or attached views lose track of the
    // rows. First and last are the same because one row is added.
    beginInsertRows({}, int(m_slots.size()), int(m_slots.size()));
    m_slots.append(new CompareSlot(modelId, this));
    endInsertRows();
    emit slotsChanged();
    updateCanRun();
}

void CompareViewModel::discard(CompareSlot *slot)
{
    const CancellationToken request = m_requests.value(slot); // a copy: ending the request removes the entry
    request.cancel();
    slot->deleteLater(); // a view may still hold it until it has seen the change
}

void CompareViewModel::removeSlot(int index)
{
    if (index < 0 || index >= m_slots.size())
        return;
    beginRemoveRows({}, index, index);
    CompareSlot *removed = m_slots.takeAt(index);
    endRemoveRows();
    // By now the slot has left the list, so whatever the cancellation sets off already sees the
    // remaining slots only.
    discard(removed);
    emit slotsChanged();
    updateCanRun();
}

void CompareViewModel::setSlotModel(int index, const QString &modelId)
{
    if (index < 0 || index >= m_slots.size())
        return;
    // The column of the old slot goes and a new one comes: columns are keyed by their slot.
    beginRemoveRows({}, index, index);
    CompareSlot *replaced = m_slots.takeAt(index);
    endRemoveRows();
    beginInsertRows({}, index, index);
    m_slots.insert(index, new CompareSlot(modelId, this));
    endInsertRows();
    discard(replaced);
    // The number of slots is the same as before, so canRun() gives the same answer and
    // updateCanRun() is not needed.
    emit slotsChanged();
}

QCoro::Task<void> CompareViewModel::run(QString apiKey)
{
    const QString prompt = m_prompt.trimmed();
    if (prompt.isEmpty() || m_slots.size() < 2)
        co_return;
    setIsRunning(true);
    for (CompareSlot *slot : std::as_const(m_slots))
        slot->reset();
    // A copy, because m_slots may change while the requests run; this run concerns just the slots
    // present now.
    const QList<CompareSlot *> asked = m_slots;
    // Counted for all slots before any stream starts. With three slots, a stream that ends at once
    // takes the count from 3 to 2; counting one by one would take it from 1 to 0 and end the run
    // early.
    m_runningStreams += int(asked.size());
    for (CompareSlot *slot : asked) {
        CancellationToken cancel;
        // The entry has to be there before stream() starts, since a request that ends at once
        // removes it again.
        m_requests.insert(slot, cancel);
        stream(slot, prompt, apiKey, cancel); // each ends by itself; the last one ends the run
    }
    // If every stream has already ended inside the loop, runEnded is past and waiting for it here
    // would never return.
    if (m_runningStreams > 0)
        co_await qCoro(this, &CompareViewModel::runEnded);
}

void CompareViewModel::streamEnded()
{
    if (--m_runningStreams > 0)
        return;
    // Cleared before runEnded, so code woken by that signal already finds isRunning() false.
    setIsRunning(false);
    emit runEnded();
}

QCoro::Task<void> CompareViewModel::stream(QPointer<CompareSlot> slot, QString prompt, QString apiKey, CancellationToken cancel)
{
    const QPointer<CompareViewModel> self(this);
    // Serves only as the key into m_requests: the QPointer turns null when the slot is deleted,
    // yet the entry must still be found.
    CompareSlot *const requestKey = slot.data();
    QJsonArray messages;
    // A blank system prompt is left out altogether; any other goes out untrimmed, unlike the
    // user's prompt.
    if (!isBlank(m_systemPrompt))
        messages.append(message(QStringLiteral("system"), m_systemPrompt));
    messages.append(message(QStringLiteral("user"), prompt));
    const QJsonObject body{{QStringLiteral("model"), slot->modelId()},
                           {QStringLiteral("messages"), messages},
                           {QStringLiteral("stream"), true}};
    HttpRequest request = ProviderRequests::jsonPost(TavoAPI::endpoint(QStringLiteral("chat/completions")), body, timeoutSeconds);
    request.request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());

    // A QCoro task starts at once, so everything up to the first co_await runs within the loop in
    // run(). A slot discarded by then is deleted only later by the event loop, so it needs no
    // check yet.
    slot->begin();
    try {
        const std::unique_ptr<HttpStream> reply = co_await HttpStream::open(std::move(request), cancel);
        if (!slot) {
            // removed meanwhile: nothing to show it in
        } else if (reply->status() != 200) {
            slot->fail(apiErrorText);
        } else if (reply->header("Content-Type").contains("application/json")) {
            // readDocument() ends the slot itself, with finish() or fail(). readEvents() only
            // appends, so the branch below has to finish the slot.
            co_await readDocument(*reply, slot);
        } else {
            co_await readEvents(*reply, slot);
            if (slot)
                slot->finish();
        }
    } catch (const std::exception &error) {
        // A request stopped with its slot has nobody left to tell.
        if (slot && !cancel.isCancelled())
            slot->fail(QString::fromUtf8(error.what()));
    }
    // self turns null only in the QObject destructor, so m_closing covers requests that end while
    // the destructor of this class is still running. self is tested first because m_closing can be
    // read only from a living object.
    if (!self || m_closing)
        co_return;
    if (m_requests.value(requestKey) == cancel) // not a later slot that took the freed address
        m_requests.remove(requestKey);
    // Reached for removed slots too, because run() counted them; leaving one out would keep the
    // count above 0 and the run waiting.
    streamEnded();
}

QCoro::Task<void> CompareViewModel::readEvents(HttpStream &reply, QPointer<CompareSlot> slot)
{
    // The lambda refers to this coroutine's own parameter, which stays in its frame until the wait
    // is over.
    co_await reply.readLines([&slot](QByteArrayView line) {
        if (!slot || line == QByteArrayView("data: [DONE]"))
            return false;
        const auto event = ProviderRequests::eventObject(line);
        if (!event)
            return true;
        // An error thrown here passes through this coroutine to the catch in stream(), which calls
        // fail() instead of finish().
        const InPlaceJsonValue root = event->root();
        // An error reported inside the stream ends the reply; the text before it stays.
        ProviderRequests::throwIfErrorEvent(root);
        if (const auto delta = ProviderRequests::firstChoiceDelta(root))
            if (const auto text = ProviderRequests::textMember(*delta, QLatin1StringView("content")))
                slot->append(*text);
        return true;
    });
}

QCoro::Task<void> CompareViewModel::readDocument(HttpStream &reply, QPointer<CompareSlot> slot)
{
    // A service that answers with one whole completion instead of a stream.
    const QByteArray document = co_await reply.readAll();
    if (!slot)
        co_return;
    // An empty string still counts as an answer: append() ignores it and finish() records 1 token.
    // Only content that is missing or not a string fails.
    if (const std::optional<QString> text = completionText(document)) {
        slot->append(*text);
        slot->finish();
    } else {
        slot->fail(unreadableAnswerText);
    }
}
