// The image-generation turn: with an image model chosen, a send asks an image back end for one picture
// and keeps it as the image attachment of the reply, in the chat that asked, even when the user has
// opened another chat meanwhile.

#include "app/ChatViewModel.h"
#include "chat/ChatSend.h"
#include "core/APIKeyStore.h"
#include "core/JsonFields.h"
#include "core/UserFacingError.h"
#include "images/Automatic1111ImageFormat.h"
#include "images/ImageProviderStore.h"
#include "images/ImageTurnPlaceholder.h"
#include "images/OllamaImageFormat.h"
#include "images/OpenAICompatibleImageFormat.h"
#include "images/TavoImageModels.h"
#include "local/LocalAIManager.h"
#include "platform/AtomicFile.h"
#include "platform/UserDefaults.h"
#include "providers/NetworkError.h"
#include "stats/StatisticsTracker.h"

#include <QCoroFuture>
#include <QPointer>
#include <QUrl>
#include <QtConcurrentRun>

namespace {

const QString imageTurnTavoKeyAccount = QStringLiteral("tavodevs-api-key");
const QString emptyPromptText = QStringLiteral("Describe the image you want before sending.");
const QString noTavoKeyForImagesText = QStringLiteral("Add your Tavo API key in Settings → Tavo API to generate images.");

// A back end that could not be reached, or whose answer broke off, is named in what the chat shows; a
// stop stays the cancellation it is.
QCoro::Task<GeneratedImageResult> namingFailures(QString backEnd, QCoro::Task<GeneratedImageResult> generating)
{
    try {
        co_return co_await std::move(generating);
    } catch (const NetworkError &error) {
        if (error.isCancellation())
            throw;
        throw UserFacingError(QStringLiteral("Couldn't get a picture from ") + backEnd + QStringLiteral(": ") + error.text());
    }
}

// What a connection is called: its name, else the host it is at.
QString connectionName(const ImageProviderConfig &connection)
{
    const QString name = connection.displayName.trimmed();
    return name.isEmpty() ? QUrl(connection.baseURL.trimmed()).host() : name;
}

// The back end that serves the model: an image connection that lists it, else a local image model, else
// the Tavo service with its key.
QCoro::Task<GeneratedImageResult> generateWithOwner(QString modelId, QString prompt, ImageProviderStore &connections,
                                                    UserDefaults &defaults, CancellationToken cancel)
{
    // Each request is a named task: GCC 12 mishandles temporaries inside a co_await expression.
    if (const std::optional<ImageProviderConfig> connection = connections.config(modelId)) {
        if (connection->format == ImageWireFormat::automatic1111) {
            auto generating = namingFailures(connectionName(*connection),
                                             Automatic1111ImageFormat::generate(connection->baseURL, prompt, cancel));
            co_return co_await generating;
        }
        const std::optional<QString> key = APIKeyStore::loadAPIKey(imageProviderKeyAccount(connection->id), defaults);
        auto generating = namingFailures(connectionName(*connection),
                                         OpenAICompatibleImageFormat::generate(connection->baseURL, modelId, prompt, key, cancel));
        co_return co_await generating;
    }
    if (const auto record = LocalAIManager::shared().record(modelId); record && record->isImageGeneration.value_or(false)) {
        auto generating = namingFailures(QStringLiteral("Ollama"), OllamaImageFormat::generate(record->requestModelId, prompt, cancel));
        co_return co_await generating;
    }
    const std::optional<QString> key = APIKeyStore::loadAPIKey(imageTurnTavoKeyAccount, defaults);
    if (!key)
        throw UserFacingError(noTavoKeyForImagesText);
    auto generating = namingFailures(QStringLiteral("the Tavo service"), TavoImageModels::generate(modelId, prompt, *key, cancel));
    co_return co_await generating;
}

} // namespace

bool ChatViewModel::isImageModel(const QString &modelId) const
{
    const QList<APIModel> models = imageModels();
    return std::any_of(models.cbegin(), models.cend(), [&](const APIModel &model) { return model.id == modelId; });
}

QCoro::Task<void> ChatViewModel::sendImageGenerationMessage(QString prompt)
{
    const QString trimmed = prompt.trimmed();
    if (trimmed.isEmpty()) {
        appendSystemError(emptyPromptText);
        co_return;
    }
    ChatSend send{.modelId = m_selectedModel, .cancellation = m_generationTask.value_or(CancellationToken())};
    appendMessage(ChatMessage{.content = trimmed, .isUser = true, .isError = false});
    StatisticsTracker::shared().recordUserPrompt(send.modelId);
    setInputText(QString());
    setPendingAttachments({});
    setComposerNotice(std::nullopt);
    saveMessages();
    send.conversationId = m_currentConversationId;

    setIsGenerating(true);
    StatisticsTracker::shared().setCurrentGeneratingModel(send.modelId);
    // Leaving the chat does not stop this turn: its picture still lands in the chat that asked.
    m_imageTurnTask = send.cancellation;
    const ChatMessage placeholder{.content = ImageTurnPlaceholder::text, .isUser = false, .isError = false,
                                  .modelId = send.modelId};
    appendMessage(placeholder);
    saveMessages();

    const QPointer<ChatViewModel> self(this);
    std::optional<QString> failure;
    bool stopped = false;
    try {
        auto generating = generateWithOwner(send.modelId, trimmed, m_modelSources.imageProviders, m_defaults, send.cancellation);
        const GeneratedImageResult result = co_await generating;
        if (!self)
            co_return;
        const QString storedName = JsonFields::uuidText(QUuid::createUuid()) + QLatin1Char('-') + result.fileName;
        const QString path = m_attachmentStore.directory() + QLatin1Char('/') + storedName;
        // A picture of many megabytes is written and synced off the main thread.
        const QFuture<std::optional<QString>> writing =
            QtConcurrent::run([path, data = result.data] { return AtomicFile::write(path, data); });
        failure = co_await writing;
        if (!self)
            co_return;
        if (!failure) {
            const MessageAttachment attachment{QUuid::createUuid(), result.fileName, AttachmentKind::image, storedName};
            const bool found = editInSendChat(send, placeholder.id, [&attachment](ChatMessage &message) {
                message.content = {};
                message.attachments = {attachment};
                message.isGeneratedImage = true;
            });
            if (found)
                saveSendChat(send);
            else
                m_attachmentStore.removeCopies({attachment}); // its chat was deleted meanwhile
        }
    } catch (const NetworkError &error) {
        stopped = error.isCancellation();
        failure = error.text();
    } catch (const UserFacingError &error) {
        failure = error.text();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (failure && (stopped || send.cancellation.isCancelled())) {
        // The user stopped it: no picture and nothing went wrong, so the reply that waited for one goes.
        removeFromSendChat(send, placeholder.id);
        saveSendChat(send);
    } else if (failure) {
        failTurn(send, placeholder.id, *failure);
    }

    if (m_imageTurnTask == send.cancellation)
        m_imageTurnTask.reset();
    // A turn whose chat was left may end after another send has begun: that one's state stays.
    if (!m_generationTask || *m_generationTask == send.cancellation) {
        setGenerationTask(std::nullopt);
        setIsGenerating(false);
        StatisticsTracker::shared().setCurrentGeneratingModel(QString());
    }
}
