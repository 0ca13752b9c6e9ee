/*
 * Compares the caption under a reply with the exact text expected for it. The rows start from one
 * finished reply and change a few fields, so a different caption can be traced to those fields.
 * The backend and the speed setting are passed beside the message, because they are not part of
 * it.
 */
#include "app/MessageStatsCaption.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

// A finished cloud reply: 250 tokens over 5 seconds.
ChatMessage finishedReply()
{
    // A fixed start time keeps the rate exact: 250 tokens over 5 seconds give 50 tok/s whenever
    // the test runs.
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    return ChatMessage{.modelId = QStringLiteral("gpt-4o"),
                       .generationStartTime = start,
                       .generationEndTime = start.addSecs(5),
                       .generatedTokenCount = 250};
}

} // namespace

class MessageStatsCaptionTest : public QObject {
    Q_OBJECT
private slots:
    void captions_data()
    {
        QTest::addColumn<ChatMessage>("message");
        QTest::addColumn<int>("backend"); // -1: not a local model, else a LocalBackend
        QTest::addColumn<bool>("showTokenSpeed");
        QTest::addColumn<QString>("caption"); // empty: no caption

        const ChatMessage cloud = finishedReply();
        QTest::newRow("cloud") << cloud << -1 << true << "250 tok · 50 tok/s";
        QTest::newRow("speed hidden") << cloud << -1 << false << "250 tok";

        ChatMessage local = cloud;
        // Shown with one decimal, 3.24 becomes 3.2s.
        local.coldLoadDurationSeconds = 3.24;
        // Memory is counted in powers of ten: 4,100,000,000 bytes are 4.1 GB, where division by
        // 1024 three times would give about 3.8.
        local.localMemoryBytes = 4'100'000'000;
        QTest::newRow("local ollama") << local << int(LocalBackend::ollama) << true
                                      << "Ran locally · Ollama · 250 tok · 50 tok/s · loaded in 3.2s · 4.1 GB in memory";
        QTest::newRow("local speed hidden") << local << int(LocalBackend::llamaCpp) << false
                                            << "Ran locally · Llama.cpp · 250 tok · loaded in 3.2s · 4.1 GB in memory";

        ChatMessage instant = cloud;
        // A duration of zero would mean dividing by zero, so the rate is left out and the token
        // count stays.
        instant.generationEndTime = instant.generationStartTime;
        QTest::newRow("equal times: no rate") << instant << -1 << true << "250 tok";

        ChatMessage coldOnly = cloud;
        coldOnly.wasColdLoad = true;
        QTest::newRow("cold load without duration") << coldOnly << int(LocalBackend::mlx) << true
                                                    << "Ran locally · MLX · 250 tok · 50 tok/s · model was loading";
        // The copy keeps wasColdLoad set, so this row has both signs of a cold load and the
        // measured duration must win over "model was loading".
        ChatMessage coldZero = coldOnly;
        coldZero.coldLoadDurationSeconds = 0;
        coldZero.localMemoryBytes = 0;
        QTest::newRow("duration wins, zero shown, zero memory left out")
            << coldZero << -1 << true << "250 tok · 50 tok/s · loaded in 0.0s";

        // From here on each row spoils one field of a good reply, and that alone must suppress the
        // whole caption.
        ChatMessage noTokens = cloud;
        noTokens.generatedTokenCount = 0;
        QTest::newRow("no tokens") << noTokens << -1 << true << "";
        ChatMessage noModel = cloud;
        noModel.modelId.reset();
        QTest::newRow("no model") << noModel << -1 << true << "";
        ChatMessage emptyModel = cloud;
        // The optional holds a value here, unlike in the row before, so testing only for its
        // presence would not catch this case.
        emptyModel.modelId = QString();
        QTest::newRow("empty model") << emptyModel << -1 << true << "";
        ChatMessage noEnd = cloud;
        noEnd.generationEndTime.reset();
        QTest::newRow("no end time") << noEnd << -1 << true << "";
        ChatMessage error = cloud;
        error.isError = true;
        QTest::newRow("error") << error << -1 << true << "";
        ChatMessage toolResult = cloud;
        toolResult.isToolResult = true;
        QTest::newRow("tool results") << toolResult << -1 << true << "";
        ChatMessage user = cloud;
        user.isUser = true;
        QTest::newRow("user") << user << -1 << true << "";
    }
    void captions()
    {
        QFETCH(ChatMessage, message);
        QFETCH(int, backend);
        QFETCH(bool, showTokenSpeed);
        QFETCH(QString, caption);
        // Any backend value from zero up is cast to the enum, so only a negative number can stand
        // for "not local".
        const auto local = backend < 0 ? std::nullopt : std::optional(LocalBackend(backend));
        QCOMPARE(MessageStatsCaption::text(message, local, showTokenSpeed).value_or(QString()), caption);
    }
};
OVRI_TEST(MessageStatsCaptionTest);

#include "tst_messagestatscaption.moc"
