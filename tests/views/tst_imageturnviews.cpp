#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "chat/SendFixture.h"
#include "images/ImageProviderStore.h"
#include "images/ImageTurnPlaceholder.h"
#include "support/TestMain.h"

#include <QQuickItem>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// A chat on the chat screen whose model is one of the image connection "Studio", an OpenAI-style images
// server on loopback.
struct PictureChatFixture : SendFixture {
    ScriptedHttpServer studio;
    QmlViewHarness view;

    PictureChatFixture()
    {
        ImageProviderConfig connection;
        connection.displayName = QStringLiteral("Studio");
        connection.baseURL = studio.url("/v1").toString();
        connection.modelIDs = {QStringLiteral("studio-image")};
        imageProviders->save(connection, QString());
        chat->selectModel(QStringLiteral("studio-image"));
        view.show("ChatScreen { required property var model; chat: model }", {{"model", QVariant::fromValue(chat.get())}},
                  {900, 900});
    }

    // The error boxes drawn in the transcript.
    QList<QQuickItem *> errorBoxes() const { return visibleItemsNamed(view.window()->contentItem(), "errorMessage"); }
};

} // namespace

// What the chat screen draws when a picture does not come: the server's own words or the server's name,
// and nothing at all when the user stopped it.
class ImageTurnViewsTest : public QObject {
    Q_OBJECT

private slots:
    void aRefusalShowsTheServersWordsAndAStopShowsNoError()
    {
        PictureChatFixture f;
        f.studio.script("POST", "/v1/images/generations",
                        {ScriptedResponse::json(400, R"({"error":{"message":"Your request was rejected by the safety system.",)"
                                                     R"("type":"image_generation_user_error","code":"moderation_blocked"}})")});
        f.send("a lighthouse");
        const QString refusal = "Image generation failed (400): Your request was rejected by the safety system.";
        QTRY_VERIFY(drawnText(f.view.window()->contentItem(), refusal));
        QCOMPARE(f.errorBoxes().size(), 1);
        QVERIFY(f.errorBoxes().first()->isAncestorOf(drawnText(f.view.window()->contentItem(), refusal)));

        // Stopped while the server is still making it.
        ScriptedResponse slow = ScriptedResponse::json(200, R"({"data":[]})");
        slow.headPause = 20s;
        f.studio.script("POST", "/v1/images/generations", {slow});
        const qsizetype asked = f.studio.requests().size();
        f.chat->setInputText("a harbour at night");
        f.chat->startSend();
        QTRY_VERIFY_WITH_TIMEOUT(f.studio.requests().size() > asked, 20000);
        QCOMPARE(f.chat->messages().last().content, ImageTurnPlaceholder::text);
        f.chat->stopGeneration();
        QTRY_VERIFY(!f.chat->isGenerating());
        QTRY_VERIFY(drawnText(f.view.window()->contentItem(), "a harbour at night"));
        QCOMPARE(f.errorBoxes().size(), 1); // the refusal's alone
        QVERIFY(!drawnText(f.view.window()->contentItem(), "The request was cancelled."));

        // A server that is not there is named.
        f.studio.stopListening();
        f.send("a bridge");
        QTRY_VERIFY(drawnText(f.view.window()->contentItem(), "Couldn't get a picture from Studio: Connection refused"));
        QCOMPARE(f.errorBoxes().size(), 2);
    }
};

OVRI_TEST(ImageTurnViewsTest);
#include "tst_imageturnviews.moc"
