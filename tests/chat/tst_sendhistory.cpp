/*
 * Checks what ChatViewModel and HistoryImages prepare for a model request: the text that stands in
 * for attachments, the size images are reduced to, and the tools offered. The text and image
 * checks are pure calls on values built in the test. The tool check instead flips switches on
 * shared stores, so it sets both to a known state before its first assertion and its steps depend
 * on their order.
 */
#include "app/ChatViewModel.h"
#include "chat/HistoryImages.h"
#include "chat/WebSearchStore.h"
#include "chat/WebSearchTool.h"
#include "computer/DesktopControlStore.h"
#include "providers/NativeToolConfig.h"
#include "support/TestMain.h"

#include <QTest>

namespace {
MessageAttachment attachment(const QString &name, AttachmentKind kind)
{
    // Fresh UUIDs on each call keep two attachments with the same name distinct.
    return MessageAttachment{QUuid::createUuid(), name, kind, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + "-x"};
}
} // namespace

class SendHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void attachmentsNotSentAsImagesAreNamed()
    {
        const MessageAttachment photo = attachment("photo.png", AttachmentKind::image);
        const MessageAttachment report = attachment("report.pdf", AttachmentKind::file);
        const ChatMessage message{.content = "\n Here it is \n", .isUser = true, .attachments = {photo, report}};

        QCOMPARE(ChatViewModel::apiContent(message, {photo}), "Here it is\n\n[Attached: report.pdf]");
        // With no images sent, both names appear in the order of the message's own attachment
        // list.
        QCOMPARE(ChatViewModel::apiContent(message, {}), "Here it is\n\n[Attached: photo.png, report.pdf]");
        QCOMPARE(ChatViewModel::apiContent(message, {photo, report}), "Here it is");
        // Blank content trims to nothing, so the note stands alone without the blank line that
        // otherwise separates it from the text.
        const ChatMessage onlyPicture{.content = "  ", .isUser = true, .attachments = {photo}};
        QCOMPARE(ChatViewModel::apiContent(onlyPicture, {}), "[Attached: photo.png]");
    }

    void imagesAreScaledToTheSizeCap_data()
    {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QSize>("sent");
        // The longer side is cut to 1568 and the other keeps the ratio: 1500 * 1568 / 3000 = 784.
        QTest::newRow("wide") << QSize(3000, 1500) << QSize(1568, 784);
        QTest::newRow("tall") << QSize(1000, 4000) << QSize(392, 1568);
        QTest::newRow("at the cap") << QSize(1568, 1000) << QSize(1568, 1000);
        // Images under the cap are not enlarged.
        QTest::newRow("small") << QSize(20, 10) << QSize(20, 10);
    }

    void imagesAreScaledToTheSizeCap()
    {
        QFETCH(QSize, original);
        QFETCH(QSize, sent);
        QImage image(original, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QCOMPARE(HistoryImages::scaledForModel(image).size(), sent);
    }

    void nativeToolsFollowTheSwitches()
    {
        // The stores are shared, so both switches are set explicitly instead of relying on their
        // defaults.
        WebSearchStore::shared().setEnabled(false);
        DesktopControlStore::shared().setEnabled(false);
        QVERIFY(!ChatViewModel::mergedNativeTools()); // and no MCP service is connected

        WebSearchStore::shared().setEnabled(true);
        auto offer = ChatViewModel::mergedNativeTools();
        QVERIFY(offer);
        QCOMPARE(offer->tools, QJsonArray{WebSearchTool::nativeDefinition()});
        QVERIFY(offer->nameMap.isEmpty());

        DesktopControlStore::shared().setEnabled(true);
        offer = ChatViewModel::mergedNativeTools();
        QCOMPARE(offer->tools.size(), 10); // web search and the nine computer tools offered here
        // Index 1 is the first computer tool because web search comes first in the merged list.
        QCOMPARE(offer->tools.at(1).toObject().value("function").toObject().value("name").toString(),
                 "computer_list_directory");
        DesktopControlStore::shared().setEnabled(false);
    }
};

OVRI_TEST(SendHistoryTest);
#include "tst_sendhistory.moc"
