// One round of the agent loop: a reply message that the model's text streams into through the
// typewriter, and what the chat keeps of it when the stream ends, is stopped or fails.

#include "app/ChatViewModel.h"
#include "agent/GrowingReplyFileHint.h"
#include "core/Graphemes.h"
#include "core/UserFacingError.h"
#include "chat/ChatSend.h"
#include "chat/TavoChatStream.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/NativeToolConfig.h"
#include "providers/NetworkError.h"
#include "providers/TypewriterStreamController.h"
#include "stats/StatisticsTracker.h"

#include <QPointer>
#include <cmath>

namespace {

// One token per four characters as the user perceives them.
qint64 tokenEstimate(const QString &text)
{
    return qint64(std::ceil(double(Graphemes::count(text)) * 0.25));
}

// Replies shorter than this give no speed sample.
constexpr qint64 minTokensForSpeedSample = 11;

ChatMessage errorLine(const QString &text)
{
    return ChatMessage{.content = text, .isUser = false, .isError = true};
}

} // namespace

QCoro::Task<ChatViewModel::AgentStepOutcome> ChatViewModel::streamOneAgentStep(ChatSend &send)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const ChatMessage reply{.content = QString(),
                            .isUser = false,
                            .timestamp = now,
                            .isError = false,
                            .modelId = send.modelId,
                            .modelName = send.modelName,
                            .generationStartTime = now};
    const QUuid id = reply.id;
    appendToSendChat(send, reply);
    setActiveTypingMessageId(id);

    // The reveal runs on its own: a stopped reply still types out what it received.
    const QPointer<ChatViewModel> self(this);
    const ChatSend *owner = &send; // outlives the typewriter, which ends with this turn
    const auto typewriter = std::make_shared<TypewriterStreamController>(
        false, [self, owner, id, fileHint = GrowingReplyFileHint()](const QString &text) mutable {
            if (self)
                self->setAssistantMessageContent(*owner, id, text, fileHint.mightContainFiles(text));
        },
        *m_typewriterClock);
    m_typewriter = typewriter;

    bool cancelled = false;
    std::optional<QString> failure;
    std::optional<NativeToolConfig> nativeTools = mergedNativeTools();
    try {
        co_await streamTurn(send, id, *typewriter, std::move(nativeTools));
    } catch (const NetworkError &error) {
        cancelled = error.isCancellation();
        failure = error.text();
    } catch (const UserFacingError &error) {
        failure = error.text();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    cancelled = cancelled || (failure && send.cancellation.isCancelled());

    AgentStepOutcome outcome = AgentStepOutcome::failed();
    if (!failure || cancelled) {
        typewriter->setStreamFinished(true);
        co_await typewriter->waitUntilCaughtUp();
        finalizeGeneration(send, id);
        saveSendChat(send);
        if (cancelled) {
            outcome = AgentStepOutcome::cancelled();
        } else {
            QString text;
            editInSendChat(send, id, [&text](ChatMessage &message) { text = message.content.text(); });
            outcome = AgentStepOutcome::completed(id, text);
        }
    } else if (typewriter->hasText()) {
        // Text that arrived before the failure stays; the error follows it on its own line.
        typewriter->cancel();
        finalizeGeneration(send, id);
        appendToSendChat(send, errorLine(*failure));
        saveSendChat(send);
    } else {
        typewriter->cancel();
        failTurn(send, id, *failure);
    }

    if (m_typewriter == typewriter) {
        m_typewriter.reset();
        setActiveTypingMessageId(std::nullopt);
        setLoadingStatusText(std::nullopt);
    }
    co_return outcome;
}

QCoro::Task<void> ChatViewModel::streamTurn(ChatSend &send, const QUuid &replyId, TypewriterStreamController &typewriter,
                                            std::optional<NativeToolConfig> nativeTools)
{
    if (send.localRecord) {
        co_await streamLocalCompletion(send, replyId, typewriter, std::move(nativeTools));
        co_return;
    }
    QList<HistoryTurn> history = co_await requestHistory(send);
    if (send.customConfig) {
        co_await CustomProviderAPIService::stream(*send.customConfig, send.apiKey, send.modelId, std::move(history),
                                                  typewriter, std::move(nativeTools), send.cancellation);
    } else {
        co_await TavoChatStream::streamCompletion(send.apiKey, send.modelId, std::move(history), typewriter,
                                                  std::move(nativeTools), send.cancellation);
    }
}

void ChatViewModel::setAssistantMessageContent(const ChatSend &send, const QUuid &id, const QString &content,
                                               bool mightContainFiles)
{
    // During its turn a reply only grows: what is new is appended where the message is kept.
    bool appended = true;
    const auto show = [&content, &appended](ChatMessage &message) {
        const qsizetype shown = message.content.text().size();
        appended = content.size() >= shown;
        if (appended)
            message.content.append(QStringView(content).mid(shown));
        else
            message.content = content;
    };
    if (!(isOpenChat(send) ? editMessageInPlace(id, show) : editInSendChat(send, id, show)))
        return;
    if (!content.isEmpty() && m_loadingStatusText)
        setLoadingStatusText(std::nullopt); // the first visible text ends the loading notice
    if (!appended)
        m_workspaceFilesCache = WorkspaceFilesCache(); // what it read of the reply is no longer a prefix of it
    if (isOpenChat(send) && mightContainFiles)
        refreshWorkspace(true, appended ? std::optional(id) : std::nullopt);
}

void ChatViewModel::finalizeGeneration(const ChatSend &send, const QUuid &id)
{
    const QDateTime end = QDateTime::currentDateTimeUtc();
    qint64 estimate = 0;
    std::optional<ChatMessage> finalized;
    editInSendChat(send, id, [&](ChatMessage &message) {
        estimate = tokenEstimate(message.content.text());
        message.generationEndTime = end;
        message.generatedTokenCount = std::max<qint64>(estimate, 1);
        finalized = message;
    });
    if (!finalized || !finalized->generationStartTime || estimate < minTokensForSpeedSample)
        return;
    const double elapsed = double(finalized->generationStartTime->msecsTo(end)) / 1000.0;
    const double tokensPerSecond = elapsed > 0 ? double(finalized->generatedTokenCount) / elapsed : 0;
    const QString modelId = finalized->modelId.value_or(send.modelId);
    if (!modelId.isEmpty())
        StatisticsTracker::shared().recordCompletionSpeed(modelId, tokensPerSecond, elapsed, finalized->generatedTokenCount);
}

void ChatViewModel::failTurn(const ChatSend &send, const QUuid &id, const QString &text)
{
    if (isOpenChat(send)) {
        markError(id, text);
        return;
    }
    if (!editInSendChat(send, id, [&text](ChatMessage &message) {
            message.content = text;
            message.isError = true;
        }))
        appendToSendChat(send, errorLine(text));
    saveSendChat(send);
}

void ChatViewModel::appendSystemError(const QString &text)
{
    appendMessage(errorLine(text));
    saveMessages();
}

void ChatViewModel::markError(const QUuid &id, const QString &text)
{
    // There is no haptic feedback on this platform; the error line itself is the signal.
    if (!updateMessage(id, [&text](ChatMessage &message) {
            message.content = text;
            message.isError = true;
        })) {
        appendSystemError(text);
        return;
    }
    saveMessages();
}
