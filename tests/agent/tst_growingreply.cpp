#include "ToolBlockText.h"
#include "AgentTestSupport.h"
#include "agent/GrowingReplyEvents.h"
#include "agent/WorkspaceFilesCache.h"
#include "core/ChatMessage.h"
#include "support/TestMain.h"

#include <QRandomGenerator>
#include <QTest>

using namespace WorkspaceParser;
using AgentTestSupport::describe;

namespace {


// Every kind of line end, closed and open blocks, edits, a plain fence holding a tag, and an edit still
// open at the end: what a reply read in steps must read exactly as a whole.
const QString longReply = "Intro\r\n" + F + "python path=a.py\r\nx = 1\r\ny = 2\r\n" + F + "\r\n"
                      + F + "ovri:edit path=a.py\n<<<<<<< SEARCH\ny = 2\n=======\ny = 3\n>>>>>>> REPLACE\n" + F + "\n"
                      + F + "js\nplain\n" + F + "ovri:run path=a.py\n" + F + "\r"
                      + F + "ovri:run path=a.py\r" + F + "\r\n"
                      + F + "ovri:mcp server=s tool=t\r{\"q\": 1}\r\n" + F + "\n"
                      + "  " + F + "js path=b.js  \nlet b = 1;\n\n   " + F + "   \n"
                      + F + "ovri:write path=c.txt\r\n\r\n" + F + "\n"
                      + F + "ovri:edit path=b.js\n<<<<<<< SEARCH\nlet b = 1;\n=======\nlet b = 2;\n>>>>>>> REPLACE\n" + F
                      + "\nDone.\n" + F + "ovri:edit path=a.py\n<<<<<<< SEARCH\nx = 1\n=======\nx = 0\n>>>>>>> REPLACE\n";

ChatMessage message(const QString &content, bool isUser = false)
{
    ChatMessage m;
    m.content = content;
    m.isUser = isUser;
    return m;
}

// The reply read so far must give what a full reading of the same text gives.
void verifyReadsLikeAWhole(GrowingReplyEvents &growing, const QString &text)
{
    const QList<Event> expected = events(text, false);
    const QList<Event> actual = growing.closedEvents() + growing.openEvents();
    QCOMPARE(describe(actual), describe(expected));
    QVERIFY(actual == expected);
    QCOMPARE(growing.mightContainFiles(), mightContainFiles(text));
}

} // namespace

class GrowingReplyTest : public QObject {
    Q_OBJECT
private slots:
    // Two steps, split at every position: inside words, fences, markers, and between CR and LF.
    void everySplitInTwoStepsReadsLikeTheWhole()
    {
        for (qsizetype split = 0; split <= longReply.size(); ++split) {
            const QByteArray where = "split at " + QByteArray::number(split);
            GrowingReplyEvents growing;
            QVERIFY2(growing.read(longReply.left(split)), where);
            verifyReadsLikeAWhole(growing, longReply.left(split));
            QVERIFY2(growing.read(longReply), where);
            verifyReadsLikeAWhole(growing, longReply);
            if (QTest::currentTestFailed())
                QFAIL(where);
        }
    }

    void randomStepsReadLikeTheWholeAtEveryStep()
    {
        for (quint32 seed = 1; seed <= 200; ++seed) {
            QRandomGenerator random(seed);
            GrowingReplyEvents growing;
            for (qsizetype shown = 0; shown < longReply.size();) {
                shown = std::min(longReply.size(), shown + random.bounded(1, 16));
                QVERIFY(growing.read(longReply.left(shown)));
                verifyReadsLikeAWhole(growing, longReply.left(shown));
                if (QTest::currentTestFailed())
                    QFAIL(QByteArray("seed ") + QByteArray::number(seed) + ", shown " + QByteArray::number(shown));
            }
        }
    }

    // The text of a file being written is handed out at every step and grows in place once nobody holds
    // it any more: a result somebody still holds must never change afterwards.
    void resultsKeptByTheCallerNeverChange()
    {
        for (quint32 seed = 1; seed <= 100; ++seed) {
            QRandomGenerator random(seed);
            GrowingReplyEvents growing;
            QList<std::pair<qsizetype, QList<Event>>> kept;
            for (qsizetype shown = 0; shown < longReply.size();) {
                shown = std::min(longReply.size(), shown + random.bounded(1, 16));
                growing.read(longReply.left(shown));
                QList<Event> result = growing.closedEvents() + growing.openEvents();
                if (random.bounded(3) == 0)
                    kept.append({shown, std::move(result)});
            }
            for (const auto &[shown, result] : kept) {
                QCOMPARE(describe(result), describe(events(longReply.left(shown), false)));
                if (QTest::currentTestFailed())
                    QFAIL(QByteArray("seed ") + QByteArray::number(seed) + ", shown " + QByteArray::number(shown));
            }
        }
    }

    // Each step adds one character; the closed blocks are only ever added to.
    void closedEventsOnlyGrow()
    {
        GrowingReplyEvents growing;
        QList<Event> before;
        for (qsizetype shown = 0; shown <= longReply.size(); ++shown) {
            growing.read(longReply.left(shown));
            QCOMPARE(growing.closedEvents().first(before.size()), before);
            before = growing.closedEvents();
        }
        QCOMPARE(before.size(), 7);
    }

    void aTextThatDoesNotContinueIsReadFromTheStart()
    {
        GrowingReplyEvents growing;
        growing.read(longReply.left(120));
        QString changed = longReply;
        changed[30] = u'z'; // inside the first file
        QVERIFY(!growing.read(changed));
        verifyReadsLikeAWhole(growing, changed);
        QVERIFY(!growing.read(longReply.left(40)));
        verifyReadsLikeAWhole(growing, longReply.left(40));
        QVERIFY(!growing.read("no blocks"));
        verifyReadsLikeAWhole(growing, "no blocks");
        // A caller that only appends is trusted, but a shorter text still starts over.
        QVERIFY(growing.readAppended("no blocks, still"));
        verifyReadsLikeAWhole(growing, "no blocks, still");
        QVERIFY(!growing.readAppended(longReply.left(8)));
        verifyReadsLikeAWhole(growing, longReply.left(8));
    }

    // The chat's workspace while a reply streams in random steps and later replies edit what it wrote;
    // the streamed reply is named as only appended to, as the send pipeline does.
    void cacheFollowsRepliesStreamedInRandomSteps()
    {
        for (quint32 seed = 1; seed <= 40; ++seed) {
            QRandomGenerator random(seed);
            QList<ChatMessage> chat{message(F + "txt path=a.py\nx = 1\ny = 2\n" + F + "\n"), message("Go on.", true)};
            WorkspaceFilesCache cache;
            auto stream = [&](const QString &text) {
                chat.append(message(QString()));
                for (qsizetype shown = 0; shown < text.size();) {
                    shown = std::min(text.size(), shown + random.bounded(1, 24));
                    chat.last().content = text.left(shown);
                    const QList<WorkspaceFile> expected = WorkspaceParser::files(chat);
                    const QList<WorkspaceFile> actual = cache.files(chat, chat.last().id);
                    QCOMPARE(describe(actual), describe(expected));
                    QVERIFY(actual == expected);
                }
            };
            stream(longReply);
            chat.append(message("Tool results", true));
            chat.last().isToolResult = true;
            QVERIFY(cache.files(chat) == WorkspaceParser::files(chat));
            stream("Once more:\r\n" + F + "ovri:edit path=b.js\r\n<<<<<<< SEARCH\r\nlet b = 2;\r\n=======\r\nlet b = 3;\r\n"
                   ">>>>>>> REPLACE\r\n" + F + "\r\n" + F + "txt path=a.py\r\nall new\r\n");
            if (QTest::currentTestFailed())
                QFAIL(QByteArray("seed ") + QByteArray::number(seed));
        }
    }
};
OVRI_TEST(GrowingReplyTest);

#include "tst_growingreply.moc"
