// The send pipeline: the composer's text becomes a user message, the provider of the chosen model is
// resolved once, and the agent loop alternates model turns with the tool blocks of each reply.

#include "agent/AgentToolRun.h"
#include "core/APIKeyStore.h"
#include "app/ChatViewModel.h"
#include "chat/ChatSend.h"
#include "local/LocalAIManager.h"
#include "local/MissingLocalModel.h"
#include "providers/CustomProviderStore.h"
#include "stats/StatisticsTracker.h"
#include "workspace/WorkspaceRunner.h"

#include <algorithm>

namespace {

const QString tavoKeyAccount = QStringLiteral("tavodevs-api-key");
// Local runners take any key; this one marks requests as ours.
const QString localRunnerKey = QStringLiteral("nrhff-pp-ttq");
constexpr int roundLimit = 16;
// The third identical failure in a row stops the loop.
constexpr int repeatLimit = 2;

const QString noModelText = QStringLiteral(
    "No chat model selected. Wait for models to load from the Tavo API, then pick one from the menu.");
const QString noTavoKeyText = QStringLiteral("Add your Tavo API key in Settings → Tavo API to start chatting.");
const QString emptyReplyText = QStringLiteral(
    "No response was generated. This can happen with a local model under a large prompt — try disconnecting a "
    "plugin you're not using right now, or try again.");
const QString repeatedFailureText = QStringLiteral(
    "Stopped — the same error came back three times in a row. Tell the model what to try differently, or edit "
    "the file yourself in the workspace.");

QString noCustomKeyText(const CustomProviderConfig &config)
{
    return QStringLiteral("No API key saved for ") + config.displayName()
           + QStringLiteral(". Add one in Settings → Custom Providers.");
}

QString pauseLine(int rounds)
{
    return QStringLiteral("● Agent paused after ") + QString::number(rounds)
           + QStringLiteral(" rounds — send a message to continue.\n");
}

ChatMessage toolResultsMessage(const QString &text)
{
    return ChatMessage{.content = text, .isUser = false, .isError = false, .isToolResult = true};
}

} // namespace

void ChatViewModel::setAgentToolsRunner(AgentToolsRunner runner)
{
    m_agentToolsRunner = std::move(runner);
}

void ChatViewModel::startSend()
{
    // Send and stop share one button: while a reply is generating, only stop acts.
    if (m_isGenerating)
        return;
    // A send still unwinding is stopped like any other, so a confirmation it waits for is refused.
    if (m_generationTask)
        stopGeneration();
    setGenerationTask(CancellationToken());
    runGenerationTask(); // runs on by itself; stopGeneration() cancels it
}

QCoro::Task<void> ChatViewModel::runGenerationTask()
{
    const CancellationToken task = *m_generationTask;
    co_await sendMessage();
    // A send that ended before generating (nothing to send, no model, no key) leaves its task behind.
    if (m_generationTask == task)
        setGenerationTask(std::nullopt);
}

QCoro::Task<void> ChatViewModel::sendMessage()
{
    const QString prompt = m_inputText.trimmed();
    if ((prompt.isEmpty() && pendingAttachments().isEmpty()) || m_isGenerating)
        co_return;
    if (isImageModel(m_selectedModel)) {
        co_await sendImageGenerationMessage(m_inputText);
        co_return;
    }
    std::optional<ChatSend> send = prepareSend();
    if (!send)
        co_return;

    appendMessage(ChatMessage{.content = prompt, .isUser = true, .isError = false, .attachments = pendingAttachments()});
    StatisticsTracker::shared().recordUserPrompt(send->modelId);
    setInputText(QString());
    setPendingAttachments({});
    setComposerNotice(std::nullopt);
    if (!m_pendingPreviewErrors.isEmpty()) {
        appendMessage(toolResultsMessage(
            QStringLiteral("[Preview runtime errors — captured from the live preview of this workspace]\n")
            + m_pendingPreviewErrors.join(QLatin1Char('\n'))));
        setPendingPreviewErrors({});
    }
    saveMessages();
    co_await runAgentLoop(*send);
}

std::optional<ChatSend> ChatViewModel::prepareSend()
{
    const QList<APIModel> models = chatModels();
    const auto model = std::find_if(models.begin(), models.end(),
                                    [this](const APIModel &m) { return m.id == m_selectedModel; });
    if (m_selectedModel.isEmpty() || model == models.end()) {
        // With nothing listed to choose from the choice is cleared, but stays stored: a local model chosen
        // earlier may be what is missing.
        const QString chosen = m_selectedModel.isEmpty() ? m_defaults.value(selectedModelKey).toString() : m_selectedModel;
        appendSystemError(MissingLocalModel::reason(LocalAIManager::shared(), chosen).value_or(noModelText));
        return std::nullopt;
    }

    ChatSend send{.modelId = m_selectedModel,
                  .modelName = model->name,
                  .cancellation = m_generationTask.value_or(CancellationToken())};
    if (auto config = m_modelSources.customProviders.config(m_selectedModel)) {
        const auto key = APIKeyStore::loadAPIKey(customProviderKeyAccount(config->id), m_defaults);
        if (!key || key->isEmpty()) {
            appendSystemError(noCustomKeyText(*config));
            return std::nullopt;
        }
        send.customConfig = std::move(config);
        send.apiKey = *key;
    } else if (auto record = LocalAIManager::shared().record(m_selectedModel)) {
        send.localRecord = std::move(record);
        send.apiKey = localRunnerKey;
    } else {
        const auto key = APIKeyStore::loadAPIKey(tavoKeyAccount, m_defaults);
        if (!key || key->isEmpty()) {
            appendSystemError(noTavoKeyText); // no haptic feedback on this platform
            return std::nullopt;
        }
        send.apiKey = *key;
    }
    return send;
}

QCoro::Task<void> ChatViewModel::runAgentLoop(ChatSend &send)
{
    send.conversationId = m_currentConversationId;
    setIsGenerating(true);
    StatisticsTracker::shared().setCurrentGeneratingModel(send.modelId);
    m_workspaceDismissedDuringGeneration = false;
    m_lastAutoFollowedPath.reset();

    std::optional<QString> lastSignature;
    int repeatCount = 0;
    for (int round = 1;; ++round) {
        const AgentStepOutcome outcome = co_await streamOneAgentStep(send);
        if (outcome.kind != AgentStepOutcome::Kind::completed || send.cancellation.isCancelled())
            break;
        if (outcome.text.trimmed().isEmpty()) {
            failTurn(send, outcome.id, emptyReplyText);
            break;
        }

        std::optional<AgentToolRun> run;
        if (m_agentToolsRunner)
            run = co_await m_agentToolsRunner(outcome.text, send.cancellation);
        else
            run = co_await executeAgentTools(outcome.text);
        if (!run)
            break;
        appendToSendChat(send, toolResultsMessage(run->resultsText));
        saveSendChat(send);

        if (run->errorSignature) {
            if (lastSignature == run->errorSignature) {
                if (++repeatCount > repeatLimit) {
                    appendToSendChat(send, ChatMessage{.content = repeatedFailureText, .isUser = false, .isError = true});
                    saveSendChat(send);
                    break;
                }
            } else {
                lastSignature = run->errorSignature;
                repeatCount = 1;
            }
        } else {
            lastSignature.reset();
            repeatCount = 0;
        }

        if (send.cancellation.isCancelled())
            break;
        if (round == roundLimit) {
            // The chat gets no message: the console tells why the loop stopped.
            WorkspaceRunner::shared().appendRaw(WorkspaceRunner::ChunkKind::status, pauseLine(round));
            break;
        }
    }
    finishSend(send);
}

void ChatViewModel::finishSend(ChatSend &send)
{
    // A send stopped by leaving its chat may end after another send has begun: that one's state stays.
    if (!m_generationTask || *m_generationTask == send.cancellation) {
        m_typewriter.reset();
        setGenerationTask(std::nullopt);
        setActiveTypingMessageId(std::nullopt);
        setIsGenerating(false);
        StatisticsTracker::shared().setCurrentGeneratingModel(QString());
    }
    refreshWorkspace(false);
    triggerMemoryExtractionIfNeeded(send.customConfig, send.localRecord, send.apiKey, send.modelId, sendChatMessages(send));
}
