/*
 * Checks how one history turn becomes a message for OpenAI-compatible services. The content takes
 * one of two shapes: a plain string when the turn has no images, otherwise an array of parts with
 * the text first and each image as a base64 data URL.
 */
#include "providers/HistoryTurn.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QTest>

class HistoryTurnTest : public QObject {
    Q_OBJECT
private slots:
    void turnsWithoutImagesKeepPlainContent()
    {
        QCOMPARE((HistoryTurn{"user", "Hi there", {}}.openAICompatibleJSON()),
                 (QJsonObject{{"role", "user"}, {"content", "Hi there"}}));
        // Without images, even empty text stays a string and the content field is still present.
        QCOMPARE((HistoryTurn{"assistant", "", {}}.openAICompatibleJSON()),
                 (QJsonObject{{"role", "assistant"}, {"content", ""}}));
    }

    void imagesBecomeDataURLPartsAfterTheText()
    {
        const HistoryImage png{"iVBORw0KGgo=", "image/png"};
        const HistoryImage jpeg{"/9j/4AAQ", "image/jpeg"};
        const auto imagePart = [](const QString &url) {
            return QJsonObject{{"type", "image_url"}, {"image_url", QJsonObject{{"url", url}}}};
        };

        const QJsonObject withText = HistoryTurn{"user", "What is this?", {png}}.openAICompatibleJSON();
        QCOMPARE(withText.value("role"), QJsonValue("user"));
        QCOMPARE(withText.value("content").toArray(),
                 (QJsonArray{QJsonObject{{"type", "text"}, {"text", "What is this?"}},
                             imagePart("data:image/png;base64,iVBORw0KGgo=")}));

        // Once there are images, empty text produces no text part. The images keep their order,
        // and each URL carries its own MIME type.
        const QJsonObject imagesOnly = HistoryTurn{"user", "", {png, jpeg}}.openAICompatibleJSON();
        QCOMPARE(imagesOnly.value("content").toArray(),
                 (QJsonArray{imagePart("data:image/png;base64,iVBORw0KGgo="), imagePart("data:image/jpeg;base64,/9j/4AAQ")}));
    }
};
OVRI_TEST(HistoryTurnTest);

#include "tst_historyturn.moc"
