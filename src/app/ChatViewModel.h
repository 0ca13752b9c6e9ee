#pragma once

// The one controller of the main window: the open chat, the composer, the model lists, the running
// generation, waiting confirmations, the memory backfill, every saved conversation and project, the
// workspace panel, the custom instructions and the context window.
//
// All of it lives on the main thread. Every observed value is a Q_PROPERTY whose NOTIFY signal is emitted
// only when an assignment really changes it. Optional values reach QML as `undefined` when absent.
// The operations are implemented by topic in ChatViewModel<Topic>.cpp; add new ones the same way.

#include "agent/AgentToolRun.h"
#include "agent/WorkspaceFile.h"
#include "agent/WorkspaceFilesCache.h"
#include "core/APIModel.h"
#include "app/AttachmentStore.h"
#include "app/ChatsFile.h"
#include "core/CancellationToken.h"
#include "core/ChatMessage.h"
#include "core/Conversation.h"
#include "core/ConversationFiles.h"
#include "app/ModelSources.h"
#include "app/DesktopConfirmDecision.h"
#include "app/LoadedConversations.h"
#include "app/PendingDesktopCall.h"
#include "app/PendingMCPCall.h"
#include "core/Project.h"
#include "core/StoredList.h"
#include "local/LocalModelRecord.h"
#include "providers/CustomProviderConfig.h"
#include "providers/ModelProviderKey.h"
#include "providers/TavoAPIService.h"
#include "providers/TypewriterClock.h"

#include <QAbstractItemModel>
#include <QFutureWatcher>
#include <QCoroTask>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>
#include <QVariant>
#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>

class AttachmentListModel;
struct ConversationListEdit;
struct AgentToolRun;
struct ChatSend;
struct CustomProviderConfig;
struct HistoryTurn;
struct LocalModelRecord;
struct NativeToolConfig;
class ConfirmationGates;
class ConversationListModel;
class MessageListModel;
class ProjectListModel;
class TypewriterStreamController;
class UserDefaults;

class ChatViewModel : public QObject {
    Q_OBJECT

    // Observed state, in declaration order.
    Q_PROPERTY(QList<ChatMessage> messages READ messages WRITE setMessages NOTIFY messagesChanged)
    Q_PROPERTY(QString inputText READ inputText WRITE setInputText NOTIFY inputTextChanged)
    Q_PROPERTY(QString selectedModel READ selectedModel WRITE setSelectedModel NOTIFY selectedModelChanged)
    Q_PROPERTY(QList<APIModel> availableModels READ availableModels WRITE setAvailableModels NOTIFY availableModelsChanged)
    Q_PROPERTY(QList<APIModel> tavoImageModels READ tavoImageModels WRITE setTavoImageModels NOTIFY tavoImageModelsChanged)
    Q_PROPERTY(bool isGenerating READ isGenerating WRITE setIsGenerating NOTIFY isGeneratingChanged)
    Q_PROPERTY(bool isLoadingModels READ isLoadingModels WRITE setIsLoadingModels NOTIFY isLoadingModelsChanged)
    Q_PROPERTY(QVariant modelsLoadError READ modelsLoadErrorForView NOTIFY modelsLoadErrorChanged)
    Q_PROPERTY(QVariant activeTypingMessageId READ activeTypingMessageIdForView NOTIFY activeTypingMessageIdChanged)
    Q_PROPERTY(QVariant loadingStatusText READ loadingStatusTextForView NOTIFY loadingStatusTextChanged)
    Q_PROPERTY(QVariant agentActivityText READ agentActivityTextForView NOTIFY agentActivityTextChanged)
    Q_PROPERTY(QList<MessageAttachment> pendingAttachments READ pendingAttachments WRITE setPendingAttachments NOTIFY pendingAttachmentsChanged)
    Q_PROPERTY(QVariant composerNotice READ composerNoticeForView NOTIFY composerNoticeChanged)
    Q_PROPERTY(QVariant pendingRunConfirmation READ pendingRunConfirmationForView NOTIFY pendingRunConfirmationChanged)
    Q_PROPERTY(QVariant pendingMCPCallConfirmation READ pendingMCPCallConfirmationForView NOTIFY pendingMCPCallConfirmationChanged)
    Q_PROPERTY(QVariant pendingDesktopCallConfirmation READ pendingDesktopCallConfirmationForView NOTIFY pendingDesktopCallConfirmationChanged)
    Q_PROPERTY(bool isBackfillingMemory READ isBackfillingMemory WRITE setIsBackfillingMemory NOTIFY isBackfillingMemoryChanged)
    Q_PROPERTY(QVariant memoryBackfillStatus READ memoryBackfillStatusForView NOTIFY memoryBackfillStatusChanged)
    Q_PROPERTY(bool memoryBackfillCancelRequested READ memoryBackfillCancelRequested NOTIFY memoryBackfillCancelRequestedChanged)
    Q_PROPERTY(QList<Conversation> conversations READ conversations WRITE setConversations NOTIFY conversationsChanged)
    Q_PROPERTY(QVariant currentConversationId READ currentConversationIdForView NOTIFY currentConversationIdChanged)
    Q_PROPERTY(QList<Project> projects READ projects WRITE setProjects NOTIFY projectsChanged)
    Q_PROPERTY(QList<WorkspaceFile> workspaceFiles READ workspaceFiles WRITE setWorkspaceFiles NOTIFY workspaceFilesChanged)
    Q_PROPERTY(bool isWorkspaceOpen READ isWorkspaceOpen WRITE setIsWorkspaceOpen NOTIFY isWorkspaceOpenChanged)
    Q_PROPERTY(QVariant selectedWorkspacePath READ selectedWorkspacePathForView NOTIFY selectedWorkspacePathChanged)
    Q_PROPERTY(QStringList pendingPreviewErrors READ pendingPreviewErrors NOTIFY pendingPreviewErrorsChanged)
    Q_PROPERTY(QString customInstructions READ customInstructions WRITE setCustomInstructions NOTIFY customInstructionsChanged)
    Q_PROPERTY(QVariant contextLimitTokens READ contextLimitTokensForView NOTIFY contextLimitTokensChanged)
    // True from start-up until the stored chats have been read (off the main thread) and are shown.
    Q_PROPERTY(bool isLoadingConversations READ isLoadingConversations NOTIFY isLoadingConversationsChanged)
    // Said once when a stored list could not be read and was kept aside, and while changes cannot be saved.
    Q_PROPERTY(QVariant storedDataNotice READ storedDataNoticeForView NOTIFY storedDataNoticeChanged)
    // How far the running import or export of a chats file got, from 0 to 1; undefined while none runs.
    Q_PROPERTY(QVariant chatFileProgress READ chatFileProgressForView NOTIFY chatFileProgressChanged)
    // Composed model lists, computed at every read.
    Q_PROPERTY(QList<APIModel> chatModels READ chatModels NOTIFY modelListsChanged)
    Q_PROPERTY(QList<APIModel> imageModels READ imageModels NOTIFY modelListsChanged)
    Q_PROPERTY(int estimatedUsedTokens READ estimatedUsedTokens NOTIFY messagesChanged)

    // The lists the views show, kept in step with the state above by precise row signals.
    Q_PROPERTY(QAbstractItemModel *messageList READ messageList CONSTANT)
    Q_PROPERTY(QAbstractItemModel *pendingAttachmentList READ pendingAttachmentList CONSTANT)
    Q_PROPERTY(QAbstractItemModel *sortedConversationList READ sortedConversationList CONSTANT)
    Q_PROPERTY(QAbstractItemModel *pinnedConversationList READ pinnedConversationList CONSTANT)
    Q_PROPERTY(QAbstractItemModel *unpinnedUnfiledConversationList READ unpinnedUnfiledConversationList CONSTANT)
    Q_PROPERTY(QAbstractItemModel *projectList READ projectList CONSTANT)

public:
    // The process's one instance, on the shared settings domain and data folder; never destroyed.
    static ChatViewModel &shared();

    // An instance on the given settings domain and data folder; loads the stored chats and projects.
    ChatViewModel(UserDefaults &defaults, const QString &dataFolder, QObject *parent = nullptr);
    // The same with the provider stores whose models it lists (tests give fresh ones).
    ChatViewModel(UserDefaults &defaults, const QString &dataFolder, ModelSources modelSources,
                  QObject *parent = nullptr);
    ~ChatViewModel() override;

    // ---- Observed state ------------------------------------------------------------------------------

    const QList<ChatMessage> &messages() const;
    void setMessages(const QList<ChatMessage> &messages);
    void appendMessage(const ChatMessage &message);
    // Edits the message with `id` in place: one row of the transcript changes. False when none has it.
    bool updateMessage(const QUuid &id, const std::function<void(ChatMessage &)> &edit);
    // The same without copying the message first, so a streamed reply grows without being copied at every
    // step; the row is reported changed whatever the edit did.
    bool editMessageInPlace(const QUuid &id, const std::function<void(ChatMessage &)> &edit);

    const QString &inputText() const { return m_inputText; }
    void setInputText(const QString &text);
    const QString &selectedModel() const { return m_selectedModel; }
    void setSelectedModel(const QString &modelId);
    const QList<APIModel> &availableModels() const { return m_availableModels; }
    void setAvailableModels(const QList<APIModel> &models);
    const QList<APIModel> &tavoImageModels() const { return m_tavoImageModels; }
    void setTavoImageModels(const QList<APIModel> &models);
    bool isGenerating() const { return m_isGenerating; }
    void setIsGenerating(bool generating);
    bool isLoadingModels() const { return m_isLoadingModels; }
    void setIsLoadingModels(bool loading);
    const std::optional<QString> &modelsLoadError() const { return m_modelsLoadError; }
    void setModelsLoadError(const std::optional<QString> &error);
    const std::optional<QUuid> &activeTypingMessageId() const { return m_activeTypingMessageId; }
    void setActiveTypingMessageId(const std::optional<QUuid> &id);
    const std::optional<QString> &loadingStatusText() const { return m_loadingStatusText; }
    void setLoadingStatusText(const std::optional<QString> &text);
    const std::optional<QString> &agentActivityText() const { return m_agentActivityText; }
    void setAgentActivityText(const std::optional<QString> &text);
    const QList<MessageAttachment> &pendingAttachments() const;
    void setPendingAttachments(const QList<MessageAttachment> &attachments);
    const std::optional<QString> &composerNotice() const { return m_composerNotice; }
    void setComposerNotice(const std::optional<QString> &notice);
    // Set and cleared only by the confirmation gates.
    const std::optional<QString> &pendingRunConfirmation() const;
    const std::optional<PendingMCPCall> &pendingMCPCallConfirmation() const;
    const std::optional<PendingDesktopCall> &pendingDesktopCallConfirmation() const;
    bool isBackfillingMemory() const { return m_isBackfillingMemory; }
    void setIsBackfillingMemory(bool backfilling);
    const std::optional<QString> &memoryBackfillStatus() const { return m_memoryBackfillStatus; }
    void setMemoryBackfillStatus(const std::optional<QString> &status);
    bool memoryBackfillCancelRequested() const { return m_memoryBackfillCancelRequested; }
    const QList<Conversation> &conversations() const { return m_conversations; }
    void setConversations(const QList<Conversation> &conversations);
    const std::optional<QUuid> &currentConversationId() const { return m_currentConversationId; }
    void setCurrentConversationId(const std::optional<QUuid> &id);
    const QList<Project> &projects() const { return m_projects; }
    void setProjects(const QList<Project> &projects);
    const QList<WorkspaceFile> &workspaceFiles() const { return m_workspaceFiles; }
    void setWorkspaceFiles(const QList<WorkspaceFile> &files);
    bool isWorkspaceOpen() const { return m_isWorkspaceOpen; }
    void setIsWorkspaceOpen(bool open);
    const std::optional<QString> &selectedWorkspacePath() const { return m_selectedWorkspacePath; }
    void setSelectedWorkspacePath(const std::optional<QString> &path);
    const QStringList &pendingPreviewErrors() const { return m_pendingPreviewErrors; }
    const std::optional<CancellationToken> &generationTask() const { return m_generationTask; }
    const QString &customInstructions() const { return m_customInstructions; }
    void setCustomInstructions(const QString &instructions);
    const std::optional<int> &contextLimitTokens() const { return m_contextLimitTokens; }
    void setContextLimitTokens(const std::optional<int> &tokens);
    const std::optional<QString> &storedDataNotice() const { return m_storedDataNotice; }
    bool isLoadingConversations() const { return m_isLoadingConversations; }
    // Whether the stored chats are listed: from their summary before their messages are read, or once read.
    bool areConversationsListed() const { return m_areConversationsListed; }
    const std::optional<double> &chatFileProgress() const { return m_chatFileProgress; }
    Q_INVOKABLE void dismissStoredDataNotice();

    // ---- Conversation lists (computed at every read, never cached) ----------------------------------

    // Newest `updatedAt` first; equal dates keep their storage order.
    QList<Conversation> sortedConversations() const;
    // Chats without a project, or whose project no longer exists.
    QList<Conversation> unfiledConversations() const;
    QList<Conversation> pinnedConversations() const;
    QList<Conversation> unpinnedUnfiledConversations() const;
    QList<Conversation> conversations(const QUuid &projectId) const;
    // Newest `createdAt` first; equal dates keep their storage order.
    QList<Project> sortedProjects() const;
    Q_INVOKABLE void togglePinned(const QUuid &conversationId);

    QAbstractItemModel *messageList() const;
    QAbstractItemModel *pendingAttachmentList() const;
    QAbstractItemModel *sortedConversationList() const;
    QAbstractItemModel *pinnedConversationList() const;
    QAbstractItemModel *unpinnedUnfiledConversationList() const;
    QAbstractItemModel *projectList() const;
    // The chats of one project for its page; made on first request and kept in step from then on.
    Q_INVOKABLE QAbstractItemModel *conversationList(const QUuid &projectId);

    // ---- Conversation and project store ---------------------------------------------------------------

    // Lists the stored chats from their summary when it is current, starts reading them on a worker and
    // returns; they are shown whole when read. Until then a listed chat holds no messages
    // (`messagesLoaded` false). Operations on the chats meanwhile act on what is shown at once and are
    // replayed, in order, on the stored list then.
    void loadConversations();
    // Blocks until the stored chats are read and shown (tests, benchmarks and the quit use it).
    void waitForConversationsLoaded();
    // Reads the messages of a chat listed before they were read, ahead of the others; waits for all of them
    // when its file no longer holds it as listed.
    void readMessagesOf(const QUuid &conversationId);
    void loadProjects();
    Q_INVOKABLE void saveMessages();
    void startNewChat(const std::optional<QUuid> &projectId = std::nullopt);
    // The same for the views: a new chat that is filed in the project when its first message is saved.
    Q_INVOKABLE void startNewChatInProject(const QUuid &projectId) { startNewChat(projectId); }
    Q_INVOKABLE void selectConversation(const QUuid &conversationId);
    Q_INVOKABLE void deleteConversation(const QUuid &conversationId);
    Q_INVOKABLE void deleteAllUnfiledConversations();
    Q_INVOKABLE void renameConversation(const QUuid &conversationId, const QString &title);
    Project createProject(const QString &name);
    Q_INVOKABLE void renameProject(const QUuid &projectId, const QString &name);
    Q_INVOKABLE void deleteProject(const QUuid &projectId);
    Q_INVOKABLE void deleteAllData();
    static QString deriveTitle(const QList<ChatMessage> &messages);

    // Blocks until the stored chats are shown and every list handed to the background writers has reached
    // the settings domain.
    void waitForPendingWrites();

    // ---- Export and import ----------------------------------------------------------------------------

    // Files are read, decoded, encoded and written off the main thread, one import or export at a time;
    // chatFileProgress follows them. An import adds the chats of the file that are new to the store, all
    // at once when the whole file is decoded; chats the store could not keep are refused, each with its
    // reason, and a file too large or not an export is refused as a whole.
    std::optional<QByteArray> exportAllConversationsJSON() const;
    QCoro::Task<ChatsFile::ImportResult> importConversations(QString path);
    static std::optional<QByteArray> exportConversationJSON(const Conversation &conversation);
    static QString exportConversationMarkdown(const Conversation &conversation);
    // Writes all chats to `path` atomically; the error text on failure.
    QCoro::Task<std::optional<QString>> exportAllConversations(QString path);

    // ---- Composer attachments -------------------------------------------------------------------------

    const AttachmentStore &attachmentStore() const { return m_attachmentStore; }
    // The kind follows the file's content: an image by its MIME type, any other file otherwise. Returns at
    // once: the copy is made off the main thread (see importAttachment).
    Q_INVOKABLE void addAttachment(const QString &filePath);
    // Copies the file in on a worker, one copy at a time so chips keep the order the files were picked in;
    // then adds the chip or shows the failure. A copy that ends after another chat was opened or a new
    // one started adds nothing (the copy stays in the folder, like that of a removed chip).
    QCoro::Task<void> importAttachment(QString filePath);
    // Returns at once; the image is encoded and written off the main thread (see importPastedImage).
    Q_INVOKABLE void pasteImageAttachment();
    // Takes the clipboard's image and stores it as PNG on the worker of importAttachment.
    QCoro::Task<void> importPastedImage();
    Q_INVOKABLE void removePendingAttachment(const QUuid &attachmentId);

    // ---- Workspace panel and preview errors -----------------------------------------------------------

    void openWorkspace(const std::optional<QString> &path = std::nullopt);
    Q_INVOKABLE void closeWorkspace();
    Q_INVOKABLE void recordPreviewRuntimeError(const QString &error);
    // Re-derives the workspace files from the open chat. The send pipeline calls it with `streaming` while
    // a reply that may hold file blocks streams (the panel then follows the file being written), and
    // without when a send ends. `appendedReply`: the streamed reply, when its text has only been appended
    // to since the last refresh (only its new end is then read).
    void refreshWorkspace(bool streaming, const std::optional<QUuid> &appendedReply = std::nullopt);

    // ---- Model lists and selection ---------------------------------------------------------------------

    // The stores the model lists and the nicknames come from.
    const ModelSources &modelSources() const { return m_modelSources; }

    // The Tavo service's text models, the custom providers' models and the local text models, hidden
    // ones left out, joined and de-duplicated.
    QList<APIModel> allChatCapableModels() const;
    // allChatCapableModels() without the models of providers switched off (local models never are).
    QList<APIModel> chatModels() const;
    QList<APIModel> imageModels() const;
    // chatModels() without those a custom connection or the local runtime owns.
    QList<APIModel> tavoOnlyChatModels() const;
    // The model nicknames, hidden models and providers switched off that the lists above follow.
    ModelPreferencesStore &modelPreferences() const { return m_modelSources.preferences; }
    // Nothing for a local model; the owning connection; else the Tavo service.
    std::optional<ModelProviderKey> providerKey(const QString &modelId) const;
    // The first entry of each id, replaced by a later one only when that brings a name the first lacks.
    static QList<APIModel> deduplicated(const QList<APIModel> &models);

    // Fetches the Tavo, image and local lists; never throws. A failure leaves the choice of a Tavo
    // model as it was.
    QCoro::Task<void> fetchModels();
    // Keeps the selected model when it is still a chat model, else picks (and stores) the first one.
    void reconcileSelectedModel();
    Q_INVOKABLE void selectModel(const QString &modelId);
    void warmIfLocalOllama(const QString &modelId);
    Q_INVOKABLE void hideModel(const QString &modelId);
    Q_INVOKABLE void restoreModel(const QString &modelId);
    void toggleProvider(const ModelProviderKey &provider);
    // Throws the key store's CredentialStoreError.
    void saveCustomProvider(const CustomProviderConfig &config, const QString &apiKey);
    void removeCustomProvider(const QUuid &id);
    void setModelNickname(const std::optional<QString> &nickname, const QString &modelId);

    // ---- Context window -------------------------------------------------------------------------------

    // One token per four characters of every message of the open chat.
    int estimatedUsedTokens() const;
    // Estimates the selected model's context window; runs whenever the selected model changes.
    void refreshContextLimit();

    // ---- Send pipeline and agent loop ------------------------------------------------------------------

    // The outcome of one model turn of the agent loop.
    struct AgentStepOutcome {
        enum class Kind { completed, cancelled, failed };
        Kind kind;
        QUuid id;     // completed: the reply's message
        QString text; // completed: the reply's final text

        static AgentStepOutcome completed(const QUuid &id, const QString &text) { return {Kind::completed, id, text}; }
        static AgentStepOutcome cancelled() { return {Kind::cancelled, {}, {}}; }
        static AgentStepOutcome failed() { return {Kind::failed, {}, {}}; }
    };

    // Runs the tool blocks of one finished reply; nothing when the reply asked for no tool.
    using AgentToolsRunner = std::function<QCoro::Task<std::optional<AgentToolRun>>(QString replyText, CancellationToken cancel)>;

    // The composer's send action: starts the generation task that runs sendMessage(). While a reply is
    // generating it changes nothing (the composer offers stop then).
    Q_INVOKABLE void startSend();
    // Runs the last user message again: the replies and tool results after it are removed and its agent
    // loop starts anew, after a running send has stopped. The composer's draft stays where it is.
    Q_INVOKABLE void regenerate();
    // Sends the composer's text and attachments in the open chat and runs the agent loop for it; never
    // throws: every failure ends as a message in the chat.
    QCoro::Task<void> sendMessage();
    // Appends an error line to the open chat and saves.
    void appendSystemError(const QString &text);
    // Turns the message into an error line (or appends one when it is gone) and saves.
    void markError(const QUuid &id, const QString &text);
    // The tool executor the agent loop calls after each completed reply (tests give a scripted one).
    void setAgentToolsRunner(AgentToolsRunner runner);
    // The clock that paces the reveal of streamed replies (benchmarks give one that does not wait).
    void setTypewriterClock(TypewriterClock &clock) { m_typewriterClock = &clock; }

    // The system turns in front of every request, built afresh at each call: custom instructions,
    // remembered facts, the MCP tools, web search with the current date and time, computer control.
    QList<HistoryTurn> systemPromptHistory() const;
    // A message as a turn for `modelId`: images for a model that sees them are scaled to at most 1568
    // pixels on the longer side and encoded as PNG off the main thread; other attachments are named.
    QCoro::Task<HistoryTurn> historyTurn(const ChatMessage &message, const QString &modelId) const;
    // The message's trimmed text followed by the line naming its attachments that were not sent as images.
    static QString apiContent(const ChatMessage &message, const QList<MessageAttachment> &sentImages);
    static QString attachmentFallbackText(const QList<MessageAttachment> &attachments);
    // The native tools of a request: the MCP tools, web search and computer control as they are switched on.
    static std::optional<NativeToolConfig> mergedNativeTools();

    // ---- Generation and confirmations -----------------------------------------------------------------

    // Stops the running send and denies what waits for the user; harmless when none runs.
    Q_INVOKABLE void stopGeneration();
    Q_INVOKABLE void respondToRunConfirmation(bool allow);
    Q_INVOKABLE void respondToMCPCallConfirmation(bool allow);
    void respondToDesktopCallConfirmation(DesktopConfirmDecision decision);
    // The gates the tool executor waits at before it runs code, calls a service's tool or acts on the computer.
    ConfirmationGates &confirmationGates() { return *m_confirmationGates; }

    // Carries out the tool blocks of a reply that completed (the last message) and writes the tool-results
    // text; nothing when there was nothing to answer. Called by the agent loop after every such reply.
    QCoro::Task<std::optional<AgentToolRun>> executeAgentTools(QString replyText);

    // ---- Memory learning (chat/ChatViewModelMemory.cpp) -------------------------------------------------

    // Reviews every saved chat for facts about the user with the selected model; progress and result go
    // to memoryBackfillStatus. Ignored while a backfill runs.
    Q_INVOKABLE void startMemoryBackfill();
    // Stops the running backfill before its next chat.
    Q_INVOKABLE void cancelMemoryBackfill();
    // The last step of every send, whatever its outcome: learns from the last exchange of the send's own
    // chat (`chatMessages`) with the provider and model the send used. Returns at once.
    void triggerMemoryExtractionIfNeeded(const std::optional<CustomProviderConfig> &customConfig,
                                         const std::optional<LocalModelRecord> &localRecord, const QString &apiKey,
                                         const QString &modelId, const QList<ChatMessage> &chatMessages);

signals:
    void messagesChanged();
    void inputTextChanged();
    void selectedModelChanged();
    void availableModelsChanged();
    void tavoImageModelsChanged();
    void isGeneratingChanged();
    void isLoadingModelsChanged();
    void modelsLoadErrorChanged();
    void activeTypingMessageIdChanged();
    void loadingStatusTextChanged();
    void agentActivityTextChanged();
    void pendingAttachmentsChanged();
    void composerNoticeChanged();
    void pendingRunConfirmationChanged();
    void pendingMCPCallConfirmationChanged();
    void pendingDesktopCallConfirmationChanged();
    void isBackfillingMemoryChanged();
    void memoryBackfillStatusChanged();
    void memoryBackfillCancelRequestedChanged();
    void conversationsChanged();
    void currentConversationIdChanged();
    void projectsChanged();
    void workspaceFilesChanged();
    void isWorkspaceOpenChanged();
    void selectedWorkspacePathChanged();
    void pendingPreviewErrorsChanged();
    void generationTaskChanged();
    void customInstructionsChanged();
    void contextLimitTokensChanged();
    void storedDataNoticeChanged();
    void isLoadingConversationsChanged();
    // Once, when the stored chats have been read and are shown.
    void conversationsLoaded();
    // Once, when the stored chats are first listed (see areConversationsListed()).
    void conversationsListed();
    void chatFileProgressChanged();
    // A source of the composed model lists changed.
    void modelListsChanged();

private:
    // Settings keys read at start-up and written by the model selection and the custom instructions.
    static inline const QString selectedModelKey = QStringLiteral("selected_model_id");
    static inline const QString customInstructionsKey = QStringLiteral("custom_instructions");
    static inline const QString conversationsKey = QStringLiteral("tavo_conversations");
    static inline const QString projectsKey = QStringLiteral("tavo_projects");

    // Start-up and model steps.
    void startUp();
    // Reads the Tavo key off the main thread, then fetches the model lists when there is one.
    QCoro::Task<void> fetchModelsWhenKeyed();
    void connectConfirmationGates();
    void connectModelSources();
    bool keepsUnlistedTavoChoice() const;

    friend class ChatViewModelTestAccess;

    // Stores `value` and emits `changed` only when it differs from the current value.
    template <typename T>
    void assign(T &member, const T &value, void (ChatViewModel::*changed)())
    {
        if (member == value)
            return;
        member = value;
        emit(this->*changed)();
    }

    // Private state and its setters.
    void setMemoryBackfillCancelRequested(bool requested);
    void setPendingPreviewErrors(const QStringList &errors);
    void setGenerationTask(const std::optional<CancellationToken> &task);
    // Composes the notice of unreadable lists and of changes that cannot be saved.
    void refreshStoredDataNotice();
    void setChatFileProgress(const std::optional<double> &progress);
    // Export and import work on every stored chat, so they wait until those have been read.
    QCoro::Task<void> untilConversationsLoaded();
    // What went with a delete, gathered by its edit (which runs again on the stored chats while they load).
    struct DeletedChats {
        QSet<QUuid> ids;
        QList<MessageAttachment> attachments;
        bool everything = false; // every chat and project
    };
    // Once every stored chat is known: deletes the run and preview folders of the deleted chats, every
    // attachment copy that no chat left, the open chat and the composer name, and the Recovered copies of
    // the deleted chats (of all chats and projects when everything went).
    QCoro::Task<void> removeTracesOfDeletedChats(std::shared_ptr<const DeletedChats> deleted);
    // Why some change is not on disk yet: of the settings, else of the chat files.
    std::optional<QString> saveFailure() const;
    // The chat files' failure changed: told, and tried again after a pause while it lasts.
    void chatFilesWriteFailureChanged();

    // Store steps.
    // A change of the chat list, written as a function of the list so that it can be replayed.
    using ConversationEdit = std::function<void(QList<Conversation> &)>;
    // Applies `edit` to the chats shown and writes them; while the stored chats load it is kept for replay.
    void editConversations(const ConversationEdit &edit);
    void finishLoadingConversations();
    void setConversationsListed();
    void setIsLoadingConversations(bool loading);
    void persistConversations();
    void persistProjects();
    void markRead(const QUuid &conversationId);
    // Writes the conversation made from an older installation's single chat, then removes the older value.
    void finishOlderMessagesConversion();
    // Empties the open chat and the workspace state, as deleting the open chat does.
    void resetOpenChat();
    // Empties the draft, the pending attachments and the notice for another chat.
    void resetComposer();
    // Runs `store` on the attachment worker and adds its chip, unless the composer was reset meanwhile.
    // A failure shows as `failurePrefix` and the error's words; no attachment as `nothingNotice`.
    QCoro::Task<void> addStoredOnWorker(std::function<std::optional<MessageAttachment>()> store,
                                        QString failurePrefix, QString nothingNotice);
    // Before the open chat changes under a running send: stop it and deny what waits for the user.
    void stopSendBeforeLeavingChat();
    // Saves the open chat as the user leaves it; the stored chat then keeps its text compressed.
    void saveLeftChat();
    QSet<QUuid> projectIds() const;
    // Without a project, or filed in one that no longer exists.
    static bool isUnfiled(const Conversation &conversation, const QSet<QUuid> &projectIds);
    // Orders every conversation list again from the stored chats.
    void refreshConversationLists();
    // Moves, inserts or removes only the rows of the chats that `edit` names.
    void updateConversationLists(const ConversationListEdit &edit);
    void tellAboutKeptAsideLists();
    void tellAboutKeysLeftInOlderSettings();

    void resetWorkspace();

    // Send steps (ChatViewModelSend.cpp, ChatViewModelTurn.cpp, ChatViewModelProviderTurns.cpp).
    QCoro::Task<void> runGenerationTask();
    // The model, provider and key a send starts with; nothing, after an error line in the chat, when one
    // is missing.
    std::optional<ChatSend> prepareSend();
    // The agent loop of a send whose user message is in the open chat: model turns and tool blocks.
    QCoro::Task<void> runAgentLoop(ChatSend &send);
    // Whether the model is one of imageModels(): a send with it makes a picture (ChatViewModelImageTurn.cpp).
    bool isImageModel(const QString &modelId) const;
    // The prompt and a placeholder reply go into the open chat; the picture, or the error, replaces the
    // placeholder in the chat that asked. Never throws.
    QCoro::Task<void> sendImageGenerationMessage(QString prompt);
    QCoro::Task<void> regenerateLastPrompt();
    void finishSend(ChatSend &send);
    QCoro::Task<AgentStepOutcome> streamOneAgentStep(ChatSend &send);
    QCoro::Task<void> streamTurn(ChatSend &send, const QUuid &replyId, TypewriterStreamController &typewriter,
                                 std::optional<NativeToolConfig> nativeTools);
    QCoro::Task<QList<HistoryTurn>> requestHistory(const ChatSend &send) const;
    QCoro::Task<void> streamLocalCompletion(ChatSend &send, const QUuid &replyId, TypewriterStreamController &typewriter,
                                            std::optional<NativeToolConfig> nativeTools);
    // The typewriter's display update; `mightContainFiles` says whether the text may write workspace files.
    void setAssistantMessageContent(const ChatSend &send, const QUuid &id, const QString &content, bool mightContainFiles);
    void finalizeGeneration(const ChatSend &send, const QUuid &id);
    void failTurn(const ChatSend &send, const QUuid &id, const QString &text);
    // The chat a send belongs to stays its target after the user opens another one.
    bool isOpenChat(const ChatSend &send) const;
    QList<ChatMessage> sendChatMessages(const ChatSend &send) const;
    void appendToSendChat(const ChatSend &send, const ChatMessage &message);
    bool editInSendChat(const ChatSend &send, const QUuid &id, const std::function<void(ChatMessage &)> &edit);
    void removeFromSendChat(const ChatSend &send, const QUuid &id);
    void saveSendChat(const ChatSend &send);

    // Views read optional values as `undefined` when absent.
    QVariant modelsLoadErrorForView() const;
    QVariant activeTypingMessageIdForView() const;
    QVariant loadingStatusTextForView() const;
    QVariant agentActivityTextForView() const;
    QVariant composerNoticeForView() const;
    QVariant pendingRunConfirmationForView() const;
    QVariant pendingMCPCallConfirmationForView() const;
    QVariant pendingDesktopCallConfirmationForView() const;
    QVariant memoryBackfillStatusForView() const;
    QVariant currentConversationIdForView() const;
    QVariant selectedWorkspacePathForView() const;
    QVariant contextLimitTokensForView() const;
    QVariant storedDataNoticeForView() const;
    QVariant chatFileProgressForView() const;

    UserDefaults &m_defaults;
    const QString m_dataFolder;
    AttachmentStore m_attachmentStore;
    QThreadPool m_attachmentCopies;  // one thread: copies finish in the order they were asked for
    quint64 m_composerResets = 0;    // counts resetComposer(), so a late copy knows its chat was left
    ConversationFiles m_storedConversations;
    StoredList m_storedProjects;
    QFutureWatcher<LoadedConversations> *m_conversationLoad; // the start-up read of the stored chats
    QFuture<std::optional<QString>> m_startupKeyLookup;      // the start-up read of the Tavo key
    bool m_isLoadingConversations = false;
    bool m_areConversationsListed = false;
    QList<ConversationEdit> m_editsWhileLoading;

    // In declaration order of the observed state; the open chat's messages and the pending attachments
    // live in their list models.
    MessageListModel *m_messageList;
    QString m_inputText;
    QString m_selectedModel;
    QList<APIModel> m_availableModels;
    QList<APIModel> m_tavoImageModels;
    bool m_isGenerating = false;
    bool m_isLoadingModels = false;
    std::optional<QString> m_modelsLoadError;
    std::optional<QUuid> m_activeTypingMessageId;
    std::optional<QString> m_loadingStatusText;
    std::optional<QString> m_agentActivityText;
    AttachmentListModel *m_pendingAttachmentList;
    std::optional<QString> m_composerNotice;
    ConfirmationGates *m_confirmationGates; // holds the waiting confirmations
    bool m_isBackfillingMemory = false;
    std::optional<QString> m_memoryBackfillStatus;
    bool m_memoryBackfillCancelRequested = false;
    QList<Conversation> m_conversations;
    std::optional<QUuid> m_currentConversationId;
    QList<Project> m_projects;
    std::optional<QUuid> m_pendingProjectId; // the project a new chat is filed in at its first save
    QList<WorkspaceFile> m_workspaceFiles;
    bool m_isWorkspaceOpen = false;
    std::optional<QString> m_selectedWorkspacePath;
    bool m_workspaceDismissedDuringGeneration = false;
    std::optional<QString> m_lastAutoFollowedPath;
    QStringList m_pendingPreviewErrors;
    WorkspaceFilesCache m_workspaceFilesCache; // finished messages are not read again while a reply streams
    std::shared_ptr<TypewriterStreamController> m_typewriter; // of the reply being streamed
    TypewriterClock *m_typewriterClock = &TypewriterClock::monotonic();
    std::optional<CancellationToken> m_generationTask;        // cancels the running send
    std::optional<CancellationToken> m_imageTurnTask;         // the running image turn, which a change of chat leaves running
    AgentToolsRunner m_agentToolsRunner;
    QString m_customInstructions;
    std::optional<int> m_contextLimitTokens;
    std::optional<QString> m_storedDataNotice;
    std::optional<QString> m_unreadableDataNotice; // said once, until dismissed
    std::optional<QString> m_keysLeftBehindNotice;  // said once, until dismissed
    bool m_saveFailureDismissed = false;           // until the next successful save
    QSet<QString> m_unusableValuesDismissed;       // keys of stored values the user was told of
    QTimer *m_chatFilesRetry = new QTimer(this);   // tries chat files that failed again, after a growing pause
    std::optional<double> m_chatFileProgress;

    ModelSources m_modelSources;
    TavoAPIService m_apiService; // keeps no state
    // The Tavo model that was selected when the last fetch of the Tavo list failed; it stays selected
    // until a fetch succeeds. Nothing after a successful fetch.
    std::optional<QString> m_unlistedTavoChoice;

    ConversationListModel *m_sortedConversationList;
    ConversationListModel *m_pinnedConversationList;
    ConversationListModel *m_unpinnedUnfiledConversationList;
    ProjectListModel *m_projectList;
    QHash<QUuid, ConversationListModel *> m_projectConversationLists;
};
