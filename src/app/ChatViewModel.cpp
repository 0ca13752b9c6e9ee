/*
 * Holds the state of the chat screen and signals its changes to the views. Messages and pending
 * attachments live in row models that report whether an edit changed anything, while chats and
 * projects are kept as plain lists from which the conversation lists are refreshed. Construction
 * creates the stores and models, connects their failure reports and then begins start-up work.
 * Because some of that work runs in the background and uses this object, destruction and the final
 * save both wait for it.
 */
#include "app/ChatViewModel.h"

#include "agent/ConfirmationGates.h"
#include "app/AlwaysAllowStore.h"
#include "app/AttachmentListModel.h"
#include "app/ConversationListModel.h"
#include "app/MessageListModel.h"
#include "app/ProjectListModel.h"
#include "core/AppDataLocation.h"
#include "core/ConversationListEdit.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>

ChatViewModel &ChatViewModel::shared()
{
    // The instance is never deleted, so its destructor does not run at exit and the aboutToQuit
    // handler does the last waiting instead. That handler is connected only if the application
    // object exists when this is first called.
    static ChatViewModel *const instance = [] {
        auto *model = new ChatViewModel(UserDefaults::shared(), AppDataLocation::directory());
        // Lists still being encoded reach the settings domain before it is flushed at exit.
        if (QCoreApplication *app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, model, [model] {
                model->waitForPendingWrites();
                UserDefaults::shared().flush();
            });
        }
        return model;
    }();
    return *instance;
}

ChatViewModel::ChatViewModel(UserDefaults &defaults, const QString &dataFolder, QObject *parent)
    : ChatViewModel(defaults, dataFolder, ModelSources::shared(), parent)
{
}

// The defaults are kept by reference and must outlive this object. The attachment store and both
// stored lists get the same data folder, so their files belong together. The row models have this
// object as parent, which deletes them with it.
ChatViewModel::ChatViewModel(UserDefaults &defaults, const QString &dataFolder, ModelSources modelSources,
                             QObject *parent)
    : QObject(parent),
      m_defaults(defaults),
      m_dataFolder(dataFolder),
      m_attachmentStore(dataFolder),
      m_storedConversations(defaults, conversationsKey, dataFolder),
      m_storedProjects(defaults, projectsKey, dataFolder),
      m_conversationLoad(new QFutureWatcher<LoadedConversations>(this)),
      m_messageList(new MessageListModel(this)),
      m_pendingAttachmentList(new AttachmentListModel(this)),
      m_confirmationGates(new ConfirmationGates(defaults, AlwaysAllowStore::shared(), this)),
      m_modelSources(modelSources),
      m_sortedConversationList(new ConversationListModel(this)),
      m_pinnedConversationList(new ConversationListModel(this)),
      m_unpinnedUnfiledConversationList(new ConversationListModel(this)),
      m_projectList(new ProjectListModel(this))
{
    // With a single thread, the tasks given to this pool run one after another instead of side by
    // side.
    m_attachmentCopies.setMaxThreadCount(1);
    connectConfirmationGates();
    connect(&m_defaults, &UserDefaults::writeFailureChanged, this, &ChatViewModel::refreshStoredDataNotice);
    connect(&m_defaults, &UserDefaults::unusableValuesChanged, this, &ChatViewModel::refreshStoredDataNotice);
    // Each start of the timer leads to one retry of the failed writes; a further retry needs the
    // timer to be started again.
    m_chatFilesRetry->setSingleShot(true);
    connect(m_chatFilesRetry, &QTimer::timeout, this, [this] { m_storedConversations.retryFailedWrites(); });
    m_storedConversations.setWriteFailureChanged([this] {
        // Queued, so the handler runs later from this object's event loop, whichever thread
        // reports the change, and not in the middle of the callback.
        QMetaObject::invokeMethod(this, &ChatViewModel::chatFilesWriteFailureChanged, Qt::QueuedConnection);
    });
    // Comes last, so the connections and the failure callback are in place before any start-up
    // work can report through them.
    startUp();
}

// The waits belong in the body because the members are destroyed right after it, while a running
// task could still be using them. They block the thread that deletes this object.
ChatViewModel::~ChatViewModel()
{
    m_conversationLoad->waitForFinished(); // the worker reads through members of this object
    m_startupKeyLookup.waitForFinished();  // it reads the settings domain
}

// Blocks the caller. The load is waited for first, so no conversation load is still running when
// the waits for the two stores begin.
void ChatViewModel::waitForPendingWrites()
{
    waitForConversationsLoaded();
    m_storedConversations.waitForWrites();
    m_storedProjects.waitForWrites();
}

// The rows live in the list model and not in a second field, so a view on the model and a caller
// of this method see the same messages.
const QList<ChatMessage> &ChatViewModel::messages() const
{
    return m_messageList->rows();
}

void ChatViewModel::setMessages(const QList<ChatMessage> &messages)
{
    if (m_messageList->setRows(messages))
        emit messagesChanged();
}

// An appended row is a change in any case, so the signal needs no test here, unlike in
// setMessages.
void ChatViewModel::appendMessage(const ChatMessage &message)
{
    m_messageList->appendRow(message);
    emit messagesChanged();
}

// Returns whether the message was found, not whether the edit changed it: an edit that leaves the
// message equal still gives true. The row number is taken before the edit runs, so the edit must
// not add, remove or reorder messages itself, or the result would be put back at the wrong row.
bool ChatViewModel::updateMessage(const QUuid &id, const std::function<void(ChatMessage &)> &edit)
{
    const qsizetype row = m_messageList->indexOf(id);
    if (row < 0)
        return false;
    // The edit works on a copy, so the model sees one finished replacement and can compare it with
    // the old row to decide whether to signal.
    ChatMessage message = m_messageList->rows().at(row);
    edit(message);
    if (m_messageList->replaceRowAt(row, message))
        emit messagesChanged();
    return true;
}

// Passes the field, the new value and the signal to assign, the pattern for setters with nothing
// else to do. Those that own a row model, refresh other lists or hold a type without equality
// spell out their own steps.
void ChatViewModel::setInputText(const QString &text)
{
    assign(m_inputText, text, &ChatViewModel::inputTextChanged);
}

void ChatViewModel::setSelectedModel(const QString &modelId)
{
    assign(m_selectedModel, modelId, &ChatViewModel::selectedModelChanged);
}

void ChatViewModel::setAvailableModels(const QList<APIModel> &models)
{
    assign(m_availableModels, models, &ChatViewModel::availableModelsChanged);
}

void ChatViewModel::setTavoImageModels(const QList<APIModel> &models)
{
    assign(m_tavoImageModels, models, &ChatViewModel::tavoImageModelsChanged);
}

void ChatViewModel::setIsGenerating(bool generating)
{
    assign(m_isGenerating, generating, &ChatViewModel::isGeneratingChanged);
}

void ChatViewModel::setIsLoadingModels(bool loading)
{
    assign(m_isLoadingModels, loading, &ChatViewModel::isLoadingModelsChanged);
}

// An absent text and an empty one are different values of the optional, so clearing the error
// takes std::nullopt and not an empty string.
void ChatViewModel::setModelsLoadError(const std::optional<QString> &error)
{
    assign(m_modelsLoadError, error, &ChatViewModel::modelsLoadErrorChanged);
}

void ChatViewModel::setActiveTypingMessageId(const std::optional<QUuid> &id)
{
    assign(m_activeTypingMessageId, id, &ChatViewModel::activeTypingMessageIdChanged);
}

void ChatViewModel::setLoadingStatusText(const std::optional<QString> &text)
{
    assign(m_loadingStatusText, text, &ChatViewModel::loadingStatusTextChanged);
}

void ChatViewModel::setAgentActivityText(const std::optional<QString> &text)
{
    assign(m_agentActivityText, text, &ChatViewModel::agentActivityTextChanged);
}

const QList<MessageAttachment> &ChatViewModel::pendingAttachments() const
{
    return m_pendingAttachmentList->rows();
}

void ChatViewModel::setPendingAttachments(const QList<MessageAttachment> &attachments)
{
    if (m_pendingAttachmentList->setRows(attachments))
        emit pendingAttachmentsChanged();
}

void ChatViewModel::setComposerNotice(const std::optional<QString> &notice)
{
    assign(m_composerNotice, notice, &ChatViewModel::composerNoticeChanged);
}

void ChatViewModel::setIsBackfillingMemory(bool backfilling)
{
    assign(m_isBackfillingMemory, backfilling, &ChatViewModel::isBackfillingMemoryChanged);
}

void ChatViewModel::setMemoryBackfillStatus(const std::optional<QString> &status)
{
    assign(m_memoryBackfillStatus, status, &ChatViewModel::memoryBackfillStatusChanged);
}

void ChatViewModel::setMemoryBackfillCancelRequested(bool requested)
{
    assign(m_memoryBackfillCancelRequested, requested, &ChatViewModel::memoryBackfillCancelRequestedChanged);
}

void ChatViewModel::setConversations(const QList<Conversation> &conversations)
{
    // Past this many chats at once, ordering the lists again costs less than placing each row.
    constexpr qsizetype rowsPlacedOneByOne = 16;
    // Compares the old list with the new one, so it has to run before the assignment below. With 3
    // changed chats the result describes the rows to place; with 40, which is past the limit of
    // 16, there is no edit and the lists are ordered again.
    const auto edit = ConversationListEdit::between(m_conversations, conversations, rowsPlacedOneByOne);
    m_conversations = conversations; // when nothing changed, the chats may still hold their text in another form
    // An absent edit does not mean that nothing changed, only that the change is not described row
    // by row, so it must go on to the full refresh.
    if (edit && edit->isEmpty())
        return;
    // The derived lists are brought up to date after the field is assigned and before the signal,
    // so a slot for conversationsChanged finds both in step.
    if (edit)
        updateConversationLists(*edit);
    else
        refreshConversationLists();
    emit conversationsChanged();
}

void ChatViewModel::setCurrentConversationId(const std::optional<QUuid> &id)
{
    assign(m_currentConversationId, id, &ChatViewModel::currentConversationIdChanged);
}

void ChatViewModel::setProjects(const QList<Project> &projects)
{
    if (m_projects == projects)
        return;
    m_projects = projects;
    // Refreshed before the signal, so a view that reacts to projectsChanged does not read
    // conversation lists made for the old projects.
    refreshConversationLists();
    emit projectsChanged();
}

void ChatViewModel::setWorkspaceFiles(const QList<WorkspaceFile> &files)
{
    assign(m_workspaceFiles, files, &ChatViewModel::workspaceFilesChanged);
}

void ChatViewModel::setIsWorkspaceOpen(bool open)
{
    assign(m_isWorkspaceOpen, open, &ChatViewModel::isWorkspaceOpenChanged);
}

void ChatViewModel::setSelectedWorkspacePath(const std::optional<QString> &path)
{
    assign(m_selectedWorkspacePath, path, &ChatViewModel::selectedWorkspacePathChanged);
}

void ChatViewModel::setPendingPreviewErrors(const QStringList &errors)
{
    assign(m_pendingPreviewErrors, errors, &ChatViewModel::pendingPreviewErrorsChanged);
}

void ChatViewModel::setGenerationTask(const std::optional<CancellationToken> &task)
{
    // Tokens have no equality: any assignment but absent over absent is a change.
    if (!task && !m_generationTask)
        return;
    // Setting the same token twice therefore signals twice, and replacing a token with nothing
    // signals once; a second clearing returns early.
    m_generationTask = task;
    emit generationTaskChanged();
}

// The text is handed to the defaults before the change is announced, so a slot that reads the
// setting there does not get the old text.
void ChatViewModel::setCustomInstructions(const QString &instructions)
{
    m_defaults.setValue(customInstructionsKey, instructions); // written on every assignment
    assign(m_customInstructions, instructions, &ChatViewModel::customInstructionsChanged);
}

void ChatViewModel::setContextLimitTokens(const std::optional<int> &tokens)
{
    assign(m_contextLimitTokens, tokens, &ChatViewModel::contextLimitTokensChanged);
}

void ChatViewModel::setIsLoadingConversations(bool loading)
{
    assign(m_isLoadingConversations, loading, &ChatViewModel::isLoadingConversationsChanged);
}

void ChatViewModel::setChatFileProgress(const std::optional<double> &progress)
{
    assign(m_chatFileProgress, progress, &ChatViewModel::chatFileProgressChanged);
}

// The model stays owned by this object, so callers must not delete it. Changes to its rows belong
// in setMessages, appendMessage and updateMessage, because editing the model directly would skip
// messagesChanged.
QAbstractItemModel *ChatViewModel::messageList() const
{
    return m_messageList;
}

// Ownership stays here as well, and setPendingAttachments is the way to change the rows together
// with their signal.
QAbstractItemModel *ChatViewModel::pendingAttachmentList() const
{
    return m_pendingAttachmentList;
}
