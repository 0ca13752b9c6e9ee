/*
 * Runs whole image turns through the chat against scripted HTTP servers: a prompt goes out, a
 * placeholder stands in for the reply, and the picture or an error line takes its place. Which
 * server receives the request depends on the chosen model: the Tavo service, a saved connection or
 * a local Ollama. The tests then check the messages, the stored files and the recorded requests,
 * and several restart the chat to see what was saved. Pending writes have to finish before such a
 * restart, since the new chat reads only what was stored.
 */
#include "chat/SendFixture.h"
#include "images/ImageProviderStore.h"
#include "images/ImageTurnPlaceholder.h"
#include "local/LocalFixture.h"
#include "stats/StatisticsTracker.h"
#include "support/PictureBytes.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Tests compare stored files with these exact bytes, so a picture has to be kept as it came, not
// encoded again.
const QByteArray generatedPicture = PictureBytes::png({8, 8});
const QString tavoImageModel = QStringLiteral("tavo-image");

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A chat whose Tavo service also lists the image model "tavo-image", with that model chosen, and an
// image server beside it for connections.
struct ImageTurnFixture : SendFixture {
    // Kept apart from the Tavo server, so the server that recorded a request shows which route the
    // turn took.
    ScriptedHttpServer images;

    ImageTurnFixture()
    {
        // The reply has to be scripted before the fetch asks for it. Only the second entry is
        // typed as an image model.
        scriptTavoModels("[{\"id\":\"gpt-5.5\",\"name\":\"GPT 5.5\"},{\"id\":\"tavo-image\",\"type\":\"image\"}]");
        fetch();
        // The image models come with a list of their own, which may arrive after the chat models.
        QTest::qWaitFor([this] { return !chat->imageModels().isEmpty(); }, 20000);
        chat->selectModel(tavoImageModel);
    }

    // The Tavo service answers with the address of a picture it serves.
    void scriptTavoPicture(std::chrono::milliseconds delay = {})
    {
        ScriptedResponse answer = ScriptedResponse::json(200, json({{"url", tavo.url("/files/p.png").toString()}}));
        // The pause holds back the answer to the POST, which keeps the turn running long enough
        // for a test to leave the chat or stop it.
        answer.headPause = delay;
        tavo.script("POST", "/v1/images/generations", {answer});
        // A picture takes two requests here: the POST answers with an address, and a GET to that
        // address brings the bytes.
        tavo.script("GET", "/files/p.png", {ScriptedResponse::text(200, generatedPicture)});
    }

    // The base URL depends on the format because the paths differ: automatic1111 requests land on
    // /sdapi/v1/txt2img under the root, while OpenAI-style ones land on /v1/images/generations. An
    // empty key saves the connection without one.
    ImageProviderConfig addConnection(ImageWireFormat format, const QStringList &models, const QString &key)
    {
        ImageProviderConfig config;
        config.displayName = QStringLiteral("Studio");
        config.baseURL = images.url(format == ImageWireFormat::automatic1111 ? "/" : "/v1").toString();
        config.format = format;
        config.modelIDs = models;
        imageProviders->save(config, key);
        return config;
    }

    // Leaves out GET requests such as model lists and picture downloads, so counts cover only the
    // work asked for. The recorded order is kept, so last() is the newest POST.
    QList<RecordedRequest> posts(const ScriptedHttpServer &server) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : server.requests())
            if (request.method == "POST")
                found << request;
        return found;
    }

    // A file that cannot be opened gives empty bytes, so a comparison with the picture fails.
    QByteArray storedBytes(const MessageAttachment &attachment) const
    {
        QFile file(*chat->attachmentStore().storedFilePath(attachment));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

class ImageTurnTest : public QObject {
    Q_OBJECT
private slots:
    void aPictureBecomesTheImageAttachmentOfTheReply()
    {
        ImageTurnFixture f;
        f.scriptTavoPicture();
        // An attachment waiting when an image prompt is sent does not go with it: the user message
        // has none, and the pending list ends up empty.
        f.chat->setPendingAttachments({MessageAttachment{QUuid::createUuid(), "a.txt", AttachmentKind::file, "X-a.txt"}});
        f.send("  a red fox  ");

        const QList<ChatMessage> messages = f.chat->messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0].content, "a red fox");
        QVERIFY(messages[0].attachments.isEmpty());
        QVERIFY(f.chat->pendingAttachments().isEmpty());
        const ChatMessage &reply = messages[1];
        QVERIFY(!reply.isError);
        QCOMPARE(reply.content, QString());
        QCOMPARE(reply.modelId, tavoImageModel);
        QCOMPARE(reply.isGeneratedImage, true);
        QCOMPARE(reply.attachments.size(), 1);
        const MessageAttachment &attachment = reply.attachments.first();
        QCOMPARE(attachment.kind, AttachmentKind::image);
        QVERIFY(QRegularExpression("^tavo-image-\\d+\\.png$").match(attachment.fileName).hasMatch());
        // The stored name is an id, a hyphen and the visible name. The id takes 36 characters, the
        // length of a UUID without braces, and parsing it and writing it back in upper case proves
        // that it is a real one.
        QCOMPARE(attachment.storedFileName, attachment.storedFileName.left(36) + "-" + attachment.fileName);
        QCOMPARE(QUuid::fromString(attachment.storedFileName.left(36)).toString(QUuid::WithoutBraces).toUpper(),
                 attachment.storedFileName.left(36));
        QCOMPARE(f.storedBytes(attachment), generatedPicture);
        QCOMPARE(f.posts(f.tavo).last().headers.value("authorization"), "Bearer " + SendFixture::tavoKey.toUtf8());
        // The tracker is shared by the whole process, so a model still marked as generating would
        // outlast this turn.
        QCOMPARE(StatisticsTracker::shared().currentGeneratingModel(), QString());

        // The chat keeps the picture after a restart.
        f.chat->waitForPendingWrites();
        f.start();
        QCOMPARE(f.chat->conversations().first().messages.last().attachments, reply.attachments);
    }

    void refusalsAndFailuresEndAsErrorLines()
    {
        ImageTurnFixture f;
        // Only an attachment pending: nothing is sent and the attachment stays.
        const MessageAttachment pending{QUuid::createUuid(), "a.png", AttachmentKind::image, "Y-a.png"};
        f.chat->setPendingAttachments({pending});
        f.chat->startSend();
        // Without a prompt there is no user message either: the single entry is the error line.
        QTRY_COMPARE(f.chat->messages().size(), 1);
        QCOMPARE(f.chat->messages()[0].content, "Describe the image you want before sending.");
        QVERIFY(f.chat->messages()[0].isError);
        QCOMPARE(f.chat->pendingAttachments(), QList<MessageAttachment>{pending});
        QVERIFY(!f.chat->isGenerating());

        // An answer without a picture.
        f.tavo.script("POST", "/v1/images/generations", {ScriptedResponse::json(200, "{\"data\":[]}")});
        f.send("a cat");
        QCOMPARE(f.chat->messages().last().content, "The server responded, but didn't include an image.");
        QVERIFY(f.chat->messages().last().isError);
        // One line from the attempt without a prompt, plus "a cat" and its error. A 200 status
        // alone does not make a turn succeed.
        QCOMPARE(f.chat->messages().size(), 3);

        // No Tavo key: the prompt stays with the error line and nothing is asked of anyone.
        f.keys.remove("tavodevs-api-key");
        // Counted beforehand, because the earlier prompt already left a POST on this server.
        const qsizetype asked = f.posts(f.tavo).size();
        f.send("a dog");
        QCOMPARE(f.chat->messages().size(), 5);
        QCOMPARE(f.chat->messages()[3].content, "a dog");
        QCOMPARE(f.chat->messages()[4].content, "Add your Tavo API key in Settings → Tavo API to generate images.");
        QCOMPARE(f.posts(f.tavo).size(), asked);
    }

    void connectionsServeTheirModelsWithTheirOwnKeys()
    {
        ImageTurnFixture f;
        // The two formats wrap the same base64 text differently: an object with b64_json inside
        // "data" here, a bare string inside "images" below.
        const QByteArray base64Answer = json({{"data", QJsonArray{QJsonObject{{"b64_json", QString(generatedPicture.toBase64())}}}}});
        f.images.script("POST", "/v1/images/generations", {ScriptedResponse::json(200, base64Answer)});
        f.images.script("POST", "/sdapi/v1/txt2img", {ScriptedResponse::json(200, json({{"images", QJsonArray{QString(generatedPicture.toBase64())}}}))});
        f.addConnection(ImageWireFormat::openAICompatible, {"vendor/model"}, "sk-cloud");
        f.addConnection(ImageWireFormat::automatic1111, {"SDXL"}, "sk-unused");

        f.chat->selectModel("vendor/model");
        f.send("a lighthouse");
        const MessageAttachment cloud = f.chat->messages().last().attachments.value(0);
        QCOMPARE(f.storedBytes(cloud), generatedPicture);
        // The slash in "vendor/model" becomes a hyphen in the file name, where it would otherwise
        // read as a folder. The request still carries the id unchanged.
        QVERIFY(QRegularExpression("^vendor-model-\\d+\\.png$").match(cloud.fileName).hasMatch());
        QCOMPARE(f.posts(f.images).last().headers.value("authorization"), QByteArray("Bearer sk-cloud"));
        QCOMPARE(f.posts(f.images).last().json().value("model"), "vendor/model");

        f.chat->selectModel("SDXL");
        f.send("a harbour");
        // Pictures from an automatic1111 connection are named "local-" rather than after the
        // model.
        QVERIFY(f.chat->messages().last().attachments.value(0).fileName.startsWith("local-"));
        QCOMPARE(f.posts(f.images).last().path(), "/sdapi/v1/txt2img");
        // The connection has a key saved, yet this format sends no authorization header.
        QVERIFY(!f.posts(f.images).last().headers.contains("authorization"));
        QVERIFY(f.posts(f.tavo).isEmpty());
    }

    void localImageModelsGoToOllamaUnlessAConnectionListsThem()
    {
        {
            // The inner block ends the life of the local set-up, the scripted server and the port
            // setting before the shared manager looks again below.
            LocalFixture local;
            local.install(LocalBackend::ollama);
            ScriptedHttpServer ollama;
            // Has to be set before detection and before the fixture's fetch, so that both find the
            // scripted server rather than an Ollama running on the machine.
            ScopedEnvironment port{"OVRI_OLLAMA_PORT", QByteArray::number(ollama.url().port())};
            // The capabilities tell the two apart: one makes images, the other completes text.
            const QJsonArray models{QJsonObject{{"name", "x/flux"}, {"model", "x/flux"}, {"size", 1}, {"capabilities", QJsonArray{"image"}}},
                                    QJsonObject{{"name", "llama3"}, {"model", "llama3"}, {"size", 1}, {"capabilities", QJsonArray{"completion"}}}};
            ollama.script("GET", "/api/tags", {ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"models", models}}).toJson())});
            ollama.script("POST", "/api/generate", {ScriptedResponse::json(200, json({{"image", QString(generatedPicture.toBase64())}}))});
            LocalAIManager::shared().detectInstalledBackends();

            ImageTurnFixture f; // its fetch lists the local models
            f.chat->selectModel("ollama:x/flux");
            f.send("a robot");
            QCOMPARE(f.storedBytes(f.chat->messages().last().attachments.value(0)), generatedPicture);
            // Choosing the model also warmed it; that request is not awaited, so it may land after the picture's.
            QTRY_COMPARE(f.posts(ollama).size(), 2);
            // The chat knows the model as "ollama:x/flux", but the request must name it "x/flux",
            // without the prefix.
            const QJsonObject pictureRequest{{"model", "x/flux"}, {"prompt", "a robot"}, {"stream", false}};
            QVERIFY(f.posts(ollama).first().json() == pictureRequest || f.posts(ollama).last().json() == pictureRequest);

            // A connection that lists the same id wins.
            f.images.script("POST", "/sdapi/v1/txt2img", {ScriptedResponse::json(200, json({{"images", QJsonArray{QString(generatedPicture.toBase64())}}}))});
            f.addConnection(ImageWireFormat::automatic1111, {"ollama:x/flux"}, QString());
            f.send("a robot again");
            // Still the two POSTs from before, so the second prompt went only to the connection.
            QCOMPARE(f.posts(ollama).size(), 2);
            QCOMPARE(f.posts(f.images).size(), 1);
        }
        // The shared manager forgets the runner of this test's folder.
        LocalAIManager::shared().detectInstalledBackends();
        TaskRunner::run(LocalAIManager::shared().refreshOllamaModels(false));
    }

    void aPictureArrivingAfterTheUserLeftLandsInTheChatThatAsked()
    {
        ImageTurnFixture f;
        f.chat->selectModel("gpt-5.5");
        f.scriptReply({"Hello"});
        f.send("first chat");
        // The id is copied now, because the current conversation changes as soon as a new chat
        // starts.
        const QUuid other = *f.chat->currentConversationId();
        f.chat->startNewChat();

        f.chat->selectModel(tavoImageModel);
        // The 1.5 seconds leave time to switch chats while the answer is still outstanding.
        f.scriptTavoPicture(1500ms);
        f.chat->setInputText("a slow picture");
        f.chat->startSend();
        QTRY_VERIFY(f.chat->isGenerating());
        const QUuid asking = *f.chat->currentConversationId();
        // Until the picture arrives, the reply is an ordinary message holding the placeholder
        // text.
        QCOMPARE(f.chat->messages().last().content, ImageTurnPlaceholder::text);
        f.chat->selectConversation(other);
        QVERIFY(!f.chat->isGenerating()); // the chat opened is ready at once

        // Searches again by id on each poll and returns a copy, since the chat that asked is no
        // longer the open one and its messages change while the test waits.
        const auto askingChat = [&] {
            for (const Conversation &conversation : f.chat->conversations())
                if (conversation.id == asking)
                    return conversation;
            return Conversation{};
        };
        // The flag is optional, and unset counts as no picture yet. It turns true only when the
        // picture has replaced the placeholder.
        QTRY_VERIFY_WITH_TIMEOUT(askingChat().messages.last().isGeneratedImage.value_or(false), 20000);
        QCOMPARE(f.storedBytes(askingChat().messages.last().attachments.value(0)), generatedPicture);
        QCOMPARE(f.chat->messages().size(), 2); // the open chat is untouched
        QCOMPARE(f.chat->messages().last().content, "Hello");

        f.chat->waitForPendingWrites();
        f.start();
        f.chat->selectConversation(asking);
        QVERIFY(f.chat->messages().last().isGeneratedImage.value_or(false));
    }

    // The user's stop is no failure: the reply that waited for the picture goes, the prompt stays.
    void stopEndsTheTurnWithoutAnError()
    {
        ImageTurnFixture f;
        // Far longer than the test needs, so the stop comes while the request is still unanswered.
        f.scriptTavoPicture(20s);
        f.chat->setInputText("never mind");
        f.chat->startSend();
        // Waits until the server has the request, so the stop interrupts one under way and not a
        // turn that has yet to ask.
        QTRY_VERIFY_WITH_TIMEOUT(!f.posts(f.tavo).isEmpty(), 20000);
        f.chat->stopGeneration();
        QTRY_VERIFY(!f.chat->isGenerating());
        QCOMPARE(f.chat->messages().size(), 1);
        QCOMPARE(f.chat->messages().last().content, "never mind");
        f.chat->waitForPendingWrites();
        // The restart shows that the placeholder is gone from the saved chat too; otherwise it
        // would come back as an interrupted picture.
        f.start();
        QCOMPARE(f.chat->conversations().first().messages.size(), 1);
    }

    // A server's refusal is told in its own words, and a server that cannot be reached is named.
    void connectionFailuresSayWhatTheServerSaidAndWhichServerItWas_data()
    {
        QTest::addColumn<QByteArray>("answer"); // empty: nothing listens
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        // The text shown comes from error.message, with the HTTP status in brackets; the type and
        // code are not shown.
        QTest::newRow("OpenAI-style refusal")
            << QByteArray(R"({"error":{"message":"Your request was rejected by the safety system.","type":"image_generation_user_error","param":null,"code":"moderation_blocked"}})")
            << 400 << "Image generation failed (400): Your request was rejected by the safety system.";
        // Here "error" is the text itself rather than an object holding a message, and both shapes
        // must be understood.
        QTest::newRow("plain error") << QByteArray(R"({"error":"model 'studio-image' not found"})") << 404
                                     << "Image generation failed (404): model 'studio-image' not found";
        QTest::newRow("detail") << QByteArray(R"({"detail":"Not Found"})") << 404 << "Image generation failed (404): Not Found";
        // A body that is not JSON is shown as it came, markup included.
        QTest::newRow("not JSON") << QByteArray("<h1>Bad gateway</h1>") << 500
                                  << "Image generation failed (500): <h1>Bad gateway</h1>";
        // "Studio" is the display name that addConnection gives. The status of 0 is never sent,
        // because no answer is scripted for this row.
        QTest::newRow("nothing listens") << QByteArray() << 0 << "Couldn't get a picture from Studio: Connection refused";
        // One mebibyte of zero bytes is valid base64 in a well-formed answer, so only checking the
        // decoded bytes can reject it. The message differs from the one for an answer with no
        // image at all.
        QTest::newRow("zeros for a picture")
            << json({{"data", QJsonArray{QJsonObject{{"b64_json", QString(QByteArray(1024 * 1024, '\0').toBase64())}}}}}) << 200
            << "The server sent an image, but it holds no picture that can be shown.";
        QTest::newRow("a PNG bomb") << json({{"data", QJsonArray{QJsonObject{{"b64_json", QString(PictureBytes::pngBomb().toBase64())}}}}})
                                    << 200 << "The server sent an image, but it holds no picture that can be shown.";
    }
    void connectionFailuresSayWhatTheServerSaidAndWhichServerItWas()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, shown);
        ImageTurnFixture f;
        // The connection takes its address from the server, so it is saved before the server may
        // stop listening.
        f.addConnection(ImageWireFormat::openAICompatible, {"studio-image"}, QString());
        if (answer.isEmpty())
            f.images.stopListening();
        else
            f.images.script("POST", "/v1/images/generations", {ScriptedResponse::json(status, answer)});
        f.chat->selectModel("studio-image");
        f.send("a lighthouse");
        QVERIFY(f.chat->messages().last().isError);
        QCOMPARE(f.chat->messages().last().content, shown);
        // Nothing is kept for a failed picture.
        QVERIFY(f.chat->messages().last().attachments.isEmpty());
        // Hidden files are listed as well, so a partly written one left in the folder would also
        // fail the test.
        QCOMPARE(QDir(f.chat->attachmentStore().directory()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void aPlaceholderLeftByAQuitBecomesAnErrorLine()
    {
        ImageTurnFixture f;
        f.chat->selectModel("gpt-5.5");
        f.scriptReply({"Hi"});
        f.send("hello");
        // What a quit in the middle of a picture leaves: the placeholder, saved.
        f.chat->appendMessage(ChatMessage{.content = ImageTurnPlaceholder::text, .isUser = false, .isError = false,
                                          .modelId = tavoImageModel});
        // Saving with the placeholder still in place stands in for the quit, as no turn is running
        // that could settle it.
        f.chat->saveMessages();
        f.chat->waitForPendingWrites();

        f.start();
        const ChatMessage settled = f.chat->conversations().first().messages.last();
        // The restarted chat turns the leftover placeholder into an error line, since no request
        // is left that could fill it.
        QVERIFY(settled.isError);
        QCOMPARE(settled.content, ImageTurnPlaceholder::interruptedText);
        QCOMPARE(f.chat->conversations().first().messages.at(1).content, "Hi"); // a reply is no placeholder
        // A second restart checks that the settled line stays as it is when the chat is loaded
        // once more.
        f.chat->waitForPendingWrites();
        f.start();
        QCOMPARE(f.chat->conversations().first().messages.last().content, ImageTurnPlaceholder::interruptedText);
    }
};
OVRI_TEST(ImageTurnTest);

#include "tst_imageturn.moc"
