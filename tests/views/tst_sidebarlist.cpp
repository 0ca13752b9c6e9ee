/*
 * Checks the rows SidebarListModel builds from chats and projects by turning them into text and
 * comparing whole lists. Each test makes its own SidebarFixture, whose model reads a fixed
 * calendar and the store's view model. Changes go in through the view model or toggleExpanded and
 * are read back from rows(). A model tester watches the model meanwhile, so row signals that don't
 * match the rows fail a test even if the final text is right.
 */
#include "app/ChatStoreFixture.h"
#include "support/TestMain.h"
#include "views/window/sidebar/SidebarListModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

const QTimeZone zone("Europe/Paris");
// The day offsets below count from here: 40 days back is 10 April, 35 is 15 April and 400 is 15
// April 2025. At 10:00, an hour back is still today.
const QDateTime now(QDate(2026, 5, 20), QTime(10, 0), zone);

Conversation chatAt(const QString &title, const QDateTime &updatedAt, std::optional<QUuid> projectId = std::nullopt,
                    bool pinned = false)
{
    Conversation chat{QUuid::createUuid(), title, {userMessage(title)}, updatedAt, updatedAt, false, projectId};
    // Set only on request, so other chats keep the default of one that was never pinned.
    if (pinned)
        chat.isPinned = true;
    return chat;
}

// The sidebar's lines as text: "# title" for section titles (with "[+]" or "[…]" for their control),
// "> name" and "v name" for folded and unfolded projects, "  title" for chats ("    " under a project).
QStringList lines(const SidebarListModel &model)
{
    QStringList out;
    for (const SidebarEntry &entry : model.rows()) {
        switch (entry.kind) {
        case SidebarEntry::Kind::sectionTitle:
            out << "# " + entry.title
                       + (entry.trailing == SidebarEntry::Trailing::newProject  ? " [+]"
                          : entry.trailing == SidebarEntry::Trailing::deleteAll ? " […]"
                                                                                : "");
            break;
        case SidebarEntry::Kind::project: out << (entry.isExpanded ? "v " : "> ") + entry.title; break;
        case SidebarEntry::Kind::chat: out << (entry.isInProject ? "    " : "  ") + entry.title; break;
        // The placeholder's text is the entry's own title; the brackets keep it from passing for a
        // chat.
        case SidebarEntry::Kind::noChats: out << "    (" + entry.title + ")"; break;
        }
    }
    return out;
}

// The order of members matters: the model goes before the store whose view model it reads, and the
// tester, which points at the model, goes first.
struct SidebarFixture {
    ChatStoreFixture store;
    SidebarListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};

    SidebarFixture()
    {
        // Set before the view model, so that rows built on attaching it are already grouped by the
        // fixed date.
        model.setCalendarSource([] { return HistoryCalendar{now, zone, QLocale(QLocale::English)}; });
        model.setViewModel(&store.vm());
    }
};

} // namespace

// What the sidebar lists under its navigation rows, and how it follows the chats and projects.
class SidebarListTest : public QObject {
    Q_OBJECT
private slots:
    void emptyStoreListsNothing()
    {
        SidebarFixture f;
        QCOMPARE(f.model.rowCount(), 0);
    }

    void sectionsPinnedProjectsAndHistory()
    {
        SidebarFixture f;
        ChatViewModel &vm = f.store.vm();
        const Project work{QUuid::createUuid(), "Work", now.addDays(-3)};
        const Project empty{QUuid::createUuid(), "Empty", now.addDays(-1)};
        // Handed over oldest first, so the expected order shows that the model sorts.
        vm.setProjects({work, empty});
        vm.setConversations({
            chatAt("pinned", now.addDays(-40), std::nullopt, true),
            chatAt("filed and pinned", now.addSecs(-60), work.id, true),
            chatAt("today", now.addSecs(-3600)),
            chatAt("yesterday", now.addDays(-1)),
            chatAt("last week", now.addDays(-5)),
            chatAt("april", now.addDays(-35)),
            chatAt("last year", now.addDays(-400)),
        });
        // Newest project first; a filed chat is only under its project, even when pinned.
        QCOMPARE(lines(f.model), (QStringList{"# Pinned", "  pinned", "# Projects [+]", "> Empty", "> Work",
                                              "# Today […]", "  today", "# Yesterday", "  yesterday",
                                              "# Previous 7 Days", "  last week", "# April", "  april",
                                              "# April 2025", "  last year"}));
        // Rows 0, 2 and 5 are the titles of Pinned, Projects and Today; row 7 is Yesterday, a
        // later history title, which does get the space.
        const auto spacing = [&](int row) { return f.model.rows().at(row).spacedFromAbove; };
        QVERIFY(!spacing(0) && !spacing(2) && !spacing(5) && spacing(7));

        f.model.toggleExpanded(JsonFields::uuidText(empty.id));
        f.model.toggleExpanded(JsonFields::uuidText(work.id));
        QCOMPARE(lines(f.model).mid(2, 5),
                 (QStringList{"# Projects [+]", "v Empty", "    (No chats yet)", "v Work", "    filed and pinned"}));
        // With both projects open, the placeholder is row 4 and "v Work" row 5, so the filed chat
        // is row 6.
        const SidebarEntry filed = f.model.rows().at(6);
        QVERIFY(!filed.showsPinOption);
        QVERIFY(f.model.rows().at(1).showsPinOption);

        f.model.toggleExpanded(JsonFields::uuidText(empty.id));
        QCOMPARE(lines(f.model).mid(3, 3), (QStringList{"> Empty", "v Work", "    filed and pinned"}));
    }

    void deleteAllShowsOnTheFirstBucketOnlyFromTwoChats()
    {
        SidebarFixture f;
        ChatViewModel &vm = f.store.vm();
        const Conversation only = chatAt("only", now.addDays(-3));
        // The pinned chat does not count towards the two: one chat is left in the history, so its
        // title has no control.
        vm.setConversations({only, chatAt("pinned", now, std::nullopt, true)});
        QCOMPARE(lines(f.model), (QStringList{"# Pinned", "  pinned", "# Previous 7 Days", "  only"}));

        // The two chats are in different buckets, so the count runs over the whole history and not
        // per bucket.
        vm.setConversations({only, chatAt("older", now.addDays(-10))});
        QCOMPARE(lines(f.model), (QStringList{"# Previous 7 Days […]", "  only", "# Previous 30 Days", "  older"}));
    }

    void pinningMovesTheRowAndNothingElse()
    {
        SidebarFixture f;
        ChatViewModel &vm = f.store.vm();
        const Conversation a = chatAt("a", now.addSecs(-10));
        const Conversation b = chatAt("b", now.addSecs(-20));
        vm.setConversations({a, b});
        QCOMPARE(lines(f.model), (QStringList{"# Today […]", "  a", "  b"}));

        vm.togglePinned(b.id);
        // Pinning leaves one chat in the history, so "[…]" goes too; unpinning brings it back with
        // b below a, as its date is unchanged.
        QCOMPARE(lines(f.model), (QStringList{"# Pinned", "  b", "# Today", "  a"}));
        QVERIFY(f.model.rows().at(1).isPinned);
        vm.togglePinned(b.id);
        QCOMPARE(lines(f.model), (QStringList{"# Today […]", "  a", "  b"}));
    }

    void aNewReplyMovesTheChatToToday()
    {
        SidebarFixture f;
        ChatViewModel &vm = f.store.vm();
        Conversation old = chatAt("old", now.addDays(-3));
        vm.setConversations({chatAt("new", now.addSecs(-5)), old});
        QCOMPARE(lines(f.model), (QStringList{"# Today […]", "  new", "# Previous 7 Days", "  old"}));
        old.updatedAt = now;
        // The old chat keeps its id and is still passed second; it comes first because its date is
        // now five seconds later than the other's.
        vm.setConversations({chatAt("new", now.addSecs(-5)), old});
        QCOMPARE(lines(f.model).mid(0, 2), (QStringList{"# Today […]", "  old"}));
    }
};

OVRI_TEST(SidebarListTest);
#include "tst_sidebarlist.moc"
