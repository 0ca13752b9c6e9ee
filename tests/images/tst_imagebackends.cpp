#include "images/Automatic1111ImageFormat.h"
#include "images/ImageGenerationError.h"
#include "images/ImageRequests.h"
#include "images/OllamaImageFormat.h"
#include "images/OpenAICompatibleImageFormat.h"
#include "images/TavoImageModels.h"
#include "providers/NetworkError.h"
#include "support/PeerRequirement.h"
#include "support/PictureBytes.h"
#include "support/RecordedRetryWaits.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskRunner.h"
#include "support/TavoServiceOnLoopback.h"
#include "support/TestMain.h"

#include <QFileInfo>
#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QByteArray picture = PictureBytes::png();
const QByteArray pictureBase64 = picture.toBase64();

enum class Backend { tavo, openAI, automatic1111, ollama };

// The loopback servers of every back end: the Tavo service under "/v1", an OpenAI-style API under "/v1",
// an Automatic1111 server at the root and Ollama on its own port.
struct Servers {
    ScriptedHttpServer tavo;
    ScriptedHttpServer images;
    ScriptedHttpServer ollama;
    TavoServiceOnLoopback tavoOnLoopback{tavo.url("/v1")};
    ScopedEnvironment ollamaPort{"OVRI_OLLAMA_PORT", QByteArray::number(ollama.url().port())};

    GeneratedImageResult run(Backend backend, const std::optional<QString> &key = QStringLiteral("sk-1"))
    {
        return TaskRunner::run(generate(backend, key));
    }

    QCoro::Task<GeneratedImageResult> generate(Backend backend, const std::optional<QString> &key)
    {
        switch (backend) {
        case Backend::tavo: return TavoImageModels::generate("tavo-image", "a cat", key.value_or(QString()));
        case Backend::openAI: return OpenAICompatibleImageFormat::generate(images.url("/v1").toString(), "dall-e-3", "a cat", key);
        case Backend::automatic1111: return Automatic1111ImageFormat::generate(images.url("/").toString(), "a cat");
        case Backend::ollama: return OllamaImageFormat::generate("x/flux", "a cat");
        }
        Q_UNREACHABLE();
    }
};

ImageGenerationError failureOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ImageGenerationError &error) {
        return error;
    }
    qFatal("no ImageGenerationError was thrown");
}

QByteArray openAIAnswer(const QJsonObject &first)
{
    return QJsonDocument(QJsonObject{{"created", 1}, {"data", QJsonArray{first}}}).toJson();
}

} // namespace

class ImageBackendsTest : public QObject {
    Q_OBJECT
private slots:
    void eachBackendSendsItsRequestAndReturnsThePicture_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("Tavo") << Backend::tavo << "/v1/images/generations"
                              << QJsonObject{{"model", "tavo-image"}, {"prompt", "a cat"}} << QByteArray("Bearer sk-1")
                              << "tavo-image";
        QTest::newRow("OpenAI-style") << Backend::openAI << "/v1/images/generations"
                                      << QJsonObject{{"model", "dall-e-3"}, {"prompt", "a cat"}, {"response_format", "b64_json"}}
                                      << QByteArray("Bearer sk-1") << "dall-e-3";
        QTest::newRow("Automatic1111") << Backend::automatic1111 << "/sdapi/v1/txt2img" << QJsonObject{{"prompt", "a cat"}}
                                       << QByteArray() << "local";
        QTest::newRow("Ollama") << Backend::ollama << "/api/generate"
                                << QJsonObject{{"model", "x/flux"}, {"prompt", "a cat"}, {"stream", false}} << QByteArray()
                                << "local-ollama";
    }
    void eachBackendSendsItsRequestAndReturnsThePicture()
    {
        QFETCH(Backend, backend);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(QByteArray, authorization);
        QFETCH(QString, prefix);
        Servers s;
        s.tavo.script("POST", "/v1/images/generations",
                      {ScriptedResponse::json(200, "{\"url\":\"" + s.tavo.url("/files/cat.png").toEncoded() + "\"}")});
        s.tavo.script("GET", "/files/cat.png", {ScriptedResponse::text(200, picture)});
        s.images.script("POST", "/v1/images/generations", {ScriptedResponse::json(200, openAIAnswer({{"b64_json", QString(pictureBase64)}}))});
        s.images.script("POST", "/sdapi/v1/txt2img", {ScriptedResponse::json(200, "{\"images\":[\"" + pictureBase64 + "\"],\"info\":\"{}\"}")});
        s.ollama.script("POST", "/api/generate", {ScriptedResponse::json(200, "{\"model\":\"x/flux\",\"image\":\"" + pictureBase64 + "\",\"done\":true}")});

        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const GeneratedImageResult result = s.run(backend);
        QCOMPARE(result.data, picture);
        const QRegularExpressionMatch name = QRegularExpression("^(.*)-(\\d+)\\.png$").match(result.fileName);
        QVERIFY2(name.hasMatch(), qPrintable(result.fileName));
        QCOMPARE(name.captured(1), prefix);
        QVERIFY(name.captured(2).toLongLong() >= before && name.captured(2).toLongLong() <= QDateTime::currentSecsSinceEpoch());

        QList<RecordedRequest> posts;
        for (const auto *server : {&s.tavo, &s.images, &s.ollama})
            for (const RecordedRequest &request : server->requests())
                if (request.method == "POST")
                    posts << request;
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].path(), path);
        QCOMPARE(posts[0].json(), body);
        QCOMPARE(posts[0].headers.value("authorization"), authorization);
        QCOMPARE(posts[0].headers.value("content-type"), QByteArray("application/json"));
    }

    void openAIStyleAnswersAreReadFromTheirFirstElement_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("downloads");
        QTest::addColumn<bool>("hasPicture");
        const QString url = "PICTURE_URL";
        const QString broken = QString(pictureBase64).insert(8, "\n");
        QTest::newRow("b64 preferred over url") << openAIAnswer({{"b64_json", QString(pictureBase64)}, {"url", url}}) << false << true;
        QTest::newRow("url only") << openAIAnswer({{"url", url}}) << true << true;
        QTest::newRow("line break in b64, url used") << openAIAnswer({{"b64_json", broken}, {"url", url}}) << true << true;
        QTest::newRow("line break in b64, no url") << openAIAnswer({{"b64_json", broken}}) << false << false;
        QTest::newRow("data: prefix") << openAIAnswer({{"b64_json", "data:image/png;base64," + QString(pictureBase64)}}) << false << false;
        QTest::newRow("b64 not text, url used") << openAIAnswer({{"b64_json", 12}, {"url", url}}) << true << true;
        QTest::newRow("empty data") << QByteArray("{\"data\":[]}") << false << false;
        QTest::newRow("element not an object") << QByteArray("{\"data\":[\"x\"]}") << false << false;
        QTest::newRow("not JSON") << QByteArray("<html>ok</html>") << false << false;
        QTest::newRow("top level array") << QByteArray("[]") << false << false;
    }
    void openAIStyleAnswersAreReadFromTheirFirstElement()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, downloads);
        QFETCH(bool, hasPicture);
        Servers s;
        answer.replace("PICTURE_URL", s.images.url("/out/1.png").toEncoded());
        s.images.script("POST", "/v1/images/generations", {ScriptedResponse::json(200, answer)});
        s.images.script("GET", "/out/1.png", {ScriptedResponse::text(200, picture)});
        if (hasPicture) {
            QCOMPARE(s.run(Backend::openAI).data, picture);
        } else {
            const ImageGenerationError error = failureOf([&] { s.run(Backend::openAI); });
            QCOMPARE(error.kind(), ImageGenerationError::Kind::noImageInResponse);
            QCOMPARE(error.text(), QStringLiteral("The server responded, but didn't include an image."));
        }
        QCOMPARE(s.images.requests().size(), downloads ? 2 : 1);
    }

    // Bytes that decode but are no picture a reader can show are refused as such, whichever way they came.
    void answersThatHoldNoPictureAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isPicture");
        QTest::newRow("a picture") << picture << true;
        QTest::newRow("zeros") << QByteArray(4 * 1024 * 1024, '\0') << false;
        QTest::newRow("a PNG bomb") << PictureBytes::pngBomb() << false;
        QTest::newRow("a PNG head and nothing after") << picture.left(40) << false;
        QTest::newRow("a PNG signature and noise") << QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x07') << false;
        QTest::newRow("a web page") << QByteArray("<html><body>no picture</body></html>") << false;
    }
    void answersThatHoldNoPictureAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isPicture);
        QCOMPARE(ImageRequests::holdsPicture(bytes), isPicture);
        Servers s;
        s.ollama.script("POST", "/api/generate", {ScriptedResponse::json(200, "{\"image\":\"" + bytes.toBase64() + "\",\"done\":true}")});
        s.images.script("POST", "/v1/images/generations", {ScriptedResponse::json(200, openAIAnswer({{"url", s.images.url("/out/1.png").toString()}}))});
        s.images.script("GET", "/out/1.png", {ScriptedResponse::text(200, bytes)});
        for (const Backend backend : {Backend::ollama, Backend::openAI}) {
            if (isPicture) {
                QCOMPARE(s.run(backend).data, bytes);
                continue;
            }
            const ImageGenerationError error = failureOf([&] { s.run(backend); });
            QCOMPARE(error.kind(), ImageGenerationError::Kind::notAPicture);
            QCOMPARE(error.text(), "The server sent an image, but it holds no picture that can be shown.");
        }
    }

    void strictBase64RefusesAnythingButTheStandardForm_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("padded") << QJsonValue("aGVsbG8=") << true << QByteArray("hello");
        QTest::newRow("two padding characters") << QJsonValue("aGVsbA==") << true << QByteArray("hell");
        QTest::newRow("no padding needed") << QJsonValue("aGVsbG8h") << true << QByteArray("hello!");
        QTest::newRow("every character of the alphabet")
            << QJsonValue("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/") << true
            << QByteArray::fromBase64("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
        QTest::newRow("empty") << QJsonValue("") << true << QByteArray();
        QTest::newRow("padding missing") << QJsonValue("aGVsbG8") << false << QByteArray();
        QTest::newRow("space") << QJsonValue("aGVs bG8=") << false << QByteArray();
        QTest::newRow("CR LF") << QJsonValue("aGVs\r\nbG8=") << false << QByteArray();
        QTest::newRow("URL alphabet") << QJsonValue("-_-_") << false << QByteArray();
        QTest::newRow("padding inside") << QJsonValue("aG==bG8=") << false << QByteArray();
        QTest::newRow("three padding characters") << QJsonValue("aGVsb===") << false << QByteArray();
        QTest::newRow("only padding") << QJsonValue("====") << false << QByteArray();
        QTest::newRow("letter beyond Latin-1") << QJsonValue(QStringLiteral("aGVsbG\u0101=")) << false << QByteArray();
        QTest::newRow("Latin-1 letter") << QJsonValue(QStringLiteral("aGVsbG\u00e9=")) << false << QByteArray();
        QTest::newRow("not text") << QJsonValue(3) << false << QByteArray();
    }
    void strictBase64RefusesAnythingButTheStandardForm()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, decodes);
        QFETCH(QByteArray, bytes);
        const std::optional<QByteArray> decoded = ImageRequests::strictBase64(value);
        QCOMPARE(decoded.has_value(), decodes);
        if (decoded)
            QCOMPARE(*decoded, bytes);
    }

    void failedAnswersGiveTheirStatusAndBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty body") << QByteArray() << "Image generation failed (500): no further detail from the server.";
        QTest::newRow("text body") << QByteArray("Internal Server Error") << "Image generation failed (500): Internal Server Error";
        QTest::newRow("JSON error") << QByteArray("{\"error\":\"bad prompt\"}") << "Image generation failed (500): bad prompt";
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe oops") << "Image generation failed (500): no further detail from the server.";
        QTest::newRow("long body cut") << QByteArray(50000, 'x')
                                       << "Image generation failed (500): " + QString(2000, 'x')
                                              + "\u2026 (the rest of the server's answer is left out)";
    }
    void failedAnswersGiveTheirStatusAndBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        Servers s;
        s.images.script("POST", "/sdapi/v1/txt2img", {ScriptedResponse::text(500, body)});
        const ImageGenerationError error = failureOf([&] { s.run(Backend::automatic1111); });
        QCOMPARE(error.kind(), ImageGenerationError::Kind::httpError);
        QCOMPARE(error.status(), 500);
        QCOMPARE(error.text(), text);
    }

    void gatewayAnswersAreRetriedWithGrowingWaits()
    {
        Servers s;
        RecordedRetryWaits waits;
        s.ollama.script("POST", "/api/generate",
                        {ScriptedResponse::text(503, "busy 1"), ScriptedResponse::text(503, "busy 2"), ScriptedResponse::text(503, "busy 3"),
                         ScriptedResponse::text(503, "busy 4"), ScriptedResponse::text(503, "busy 5")});
        const ImageGenerationError error = failureOf([&] { s.run(Backend::ollama); });
        QCOMPARE(error.text(), QStringLiteral("Image generation failed (503): busy 5"));
        QCOMPARE(s.ollama.requests().size(), 5);
        QCOMPARE(waits.waits(), (QList<std::chrono::milliseconds>{400ms, 800ms, 1600ms, 3200ms}));

        // A gateway answer followed by a picture gives the picture.
        s.tavo.script("POST", "/v1/images/generations",
                      {ScriptedResponse::text(502, ""), ScriptedResponse::json(200, "{\"url\":\"" + s.tavo.url("/p.png").toEncoded() + "\"}")});
        s.tavo.script("GET", "/p.png", {ScriptedResponse::text(200, picture)});
        QCOMPARE(s.run(Backend::tavo).data, picture);
    }

    void pictureAddressesMustAnswerWithThePictureOverHttp_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("downloadStatus");
        QTest::newRow("404") << "SERVER/missing.png" << 404;
        QTest::newRow("file scheme") << "file:///etc/passwd" << 200;
        QTest::newRow("not a URL") << "http://exa mple.com/x.png" << 200;
        QTest::newRow("relative") << "missing.png" << 200;
    }
    void pictureAddressesMustAnswerWithThePictureOverHttp()
    {
        QFETCH(QString, address);
        QFETCH(int, downloadStatus);
        Servers s;
        address.replace("SERVER", s.tavo.url().toString());
        s.tavo.script("POST", "/v1/images/generations", {ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"url", address}}).toJson())});
        s.tavo.script("GET", "/missing.png", {ScriptedResponse::text(downloadStatus, "gone")});
        const ImageGenerationError error = failureOf([&] { s.run(Backend::tavo); });
        QCOMPARE(error.kind(), ImageGenerationError::Kind::noImageInResponse);
    }

    void keylessConnectionsSendNoAuthorization()
    {
        Servers s;
        s.images.script("POST", "/v1/images/generations", {ScriptedResponse::json(200, openAIAnswer({{"b64_json", QString(pictureBase64)}}))});
        s.run(Backend::openAI, std::nullopt);
        s.run(Backend::openAI, QString());
        for (const RecordedRequest &request : s.images.requests())
            QVERIFY(!request.headers.contains("authorization"));
    }

    void addressesThatAreNoURLSendNothing()
    {
        Servers s;
        for (const QString &base : {QString(), QStringLiteral("http://bad host/v1")}) {
            const auto openAI = [&] { TaskRunner::run(OpenAICompatibleImageFormat::generate(base, "m", "p", std::nullopt)); };
            const auto automatic = [&] { TaskRunner::run(Automatic1111ImageFormat::generate(base, "p")); };
            for (const auto &call : {std::function<void()>(openAI), std::function<void()>(automatic)}) {
                const ImageGenerationError error = failureOf(call);
                QCOMPARE(error.text(), QStringLiteral("That address doesn't look like a valid URL."));
            }
        }
    }

    void stoppingARequestEndsItWithTheCancellation()
    {
        Servers s;
        ScriptedResponse slow = ScriptedResponse::json(200, "{}");
        slow.headPause = 20s;
        s.images.script("POST", "/sdapi/v1/txt2img", {slow});
        CancellationToken cancel;
        connect(&s.images, &ScriptedHttpServer::requestReceived, this, [&] { cancel.cancel(); });
        QVERIFY_THROWS_EXCEPTION(NetworkError, TaskRunner::run(Automatic1111ImageFormat::generate(s.images.url().toString(), "p", cancel)));
    }

    void theOfficialOpenAIClientAsksAndReadsAsWeDo()
    {
        const QFileInfo script(OVRI_IMAGE_CLIENT_SCRIPT);
        if (!QFileInfo::exists(script.dir().filePath("node_modules/openai")))
            SKIP_OR_FAIL_WITHOUT_PEER("tests/peers has no node_modules: run scripts/setup");
        Servers s;
        s.images.script("POST", "/v1/images/generations",
                        {ScriptedResponse::json(200, openAIAnswer({{"b64_json", QString(pictureBase64)}, {"revised_prompt", "a cat"}}))});
        QProcess client;
        client.start(OVRI_NODE_PROGRAM, {script.filePath(), s.images.url("/v1").toString()});
        QTRY_VERIFY_WITH_TIMEOUT(client.state() == QProcess::NotRunning, 60000);
        QCOMPARE(QJsonDocument::fromJson(client.readAllStandardOutput()).object().value("bytes").toInt(), picture.size());

        QCOMPARE(s.run(Backend::openAI, QStringLiteral("sk-peer")).data, picture);
        const QList<RecordedRequest> requests = s.images.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[1].path(), requests[0].path());
        QCOMPARE(requests[1].json(), requests[0].json());
        QCOMPARE(requests[1].headers.value("authorization"), requests[0].headers.value("authorization"));
    }

    void tavoImageModelsAreTheImageTypedEntries()
    {
        Servers s;
        s.tavo.script("GET", "/v1/models",
                      {ScriptedResponse::json(200, "{\"data\":[{\"id\":\"a\",\"type\":\"Image\"},{\"id\":\"b\",\"type\":\"text\"},{\"id\":\"c\"},"
                                                   "{\"id\":\"d\",\"type\":\"image\",\"name\":\"D\"}]}")});
        const QList<APIModel> models = TaskRunner::run(TavoImageModels::fetchAvailable());
        QCOMPARE(models.size(), 2);
        QCOMPARE(models[0].id, "a");
        QCOMPARE(models[1], (APIModel{"d", "D", "image", std::nullopt}));

        for (const ScriptedResponse &failing : {ScriptedResponse::json(500, "{}"), ScriptedResponse::json(200, "{\"data\":[{\"name\":1}]}"),
                                                ScriptedResponse::text(200, "not json")}) {
            s.tavo.script("GET", "/v1/models", {failing});
            QVERIFY(TaskRunner::run(TavoImageModels::fetchAvailable()).isEmpty());
        }
    }

    void fileNamesKeepOnlySafeCharacters_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("kept");
        QTest::newRow("vendor/model") << "vendor/model" << "vendor-model";
        QTest::newRow("dots and dashes") << "gpt-image-1.5_beta" << "gpt-image-1.5_beta";
        QTest::newRow("leading dots") << "../../etc" << "-..-etc";
        QTest::newRow("hidden") << ".hidden" << "hidden";
        QTest::newRow("backslash and spaces") << "a\\b c" << "a-b-c";
        QTest::newRow("non-ASCII") << QString::fromUtf8("café") << "caf-";
        QTest::newRow("only dots") << "..." << "image";
        QTest::newRow("long") << QString(200, 'm') << QString(80, 'm');
    }
    void fileNamesKeepOnlySafeCharacters()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, kept);
        const QString name = timestampedFileName(prefix);
        QVERIFY2(name.startsWith(kept + "-"), qPrintable(name));
        QVERIFY(QRegularExpression("^" + QRegularExpression::escape(kept) + "-\\d+\\.png$").match(name).hasMatch());
    }
};
OVRI_TEST(ImageBackendsTest);

#include "tst_imagebackends.moc"
