/*
 * Replaces the projects, chats and models of the shared chat view model with a fixed demo set, and
 * checks that the share sheet shows a title. Small helpers build two-message chats, which seed()
 * dates by counting back from one moment. Chats join a project through its id, so the project ids
 * are made before either list is set.
 */
#include "SceneChats.h"

#include "SceneItems.h"
#include "app/ChatViewModel.h"

namespace SceneChats {

namespace {

// The message id is new on each call, so it differs between runs.
ChatMessage said(const QString &text, bool isUser, const QDateTime &at)
{
    return ChatMessage{.id = QUuid::createUuid(), .content = text, .isUser = isUser, .timestamp = at};
}

Conversation chat(const QString &title, const QDateTime &updatedAt, const QString &prompt, const QString &reply,
                  std::optional<QUuid> projectId = std::nullopt, bool pinned = false, bool unread = false)
{
    // One time serves both messages and both date fields of the chat, so the order in the list,
    // not the timestamps, puts the prompt before the reply.
    Conversation conversation{QUuid::createUuid(), title, {said(prompt, true, updatedAt), said(reply, false, updatedAt)},
                              updatedAt, updatedAt, unread, projectId};
    if (pinned)
        conversation.isPinned = true;
    return conversation;
}

} // namespace

void seed()
{
    ChatViewModel &vm = ChatViewModel::shared();
    // Comes before any change, so that a load of stored chats still under way cannot end after the
    // demo set is in place and disturb it.
    vm.waitForConversationsLoaded();
    // Read once, so all offsets below count from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    // This project takes the fixed id that scenes refer to; the other two get new ids on each run.
    const QUuid research = QUuid::fromString(QString::fromLatin1(researchProjectId));
    const QUuid home = QUuid::createUuid();
    const QUuid empty = QUuid::createUuid();
    // No chat below carries the id of "Side projects", so the set includes a project without
    // chats.
    vm.setProjects({
        Project{research, "Research notes", now.addDays(-20)},
        Project{home, "Home renovation", now.addDays(-9)},
        Project{empty, "Side projects", now.addDays(-2)},
    });

    // Built apart from the list because its random id must be replaced before the list takes its
    // copy.
    Conversation shared = chat("Packing for the Alps", now.addSecs(-40 * 60),
                               "What should I pack for a week of hiking in the Alps in early June?",
                               "Bring layers: a light down jacket, a rain shell and sturdy boots. Maps of the "
                               "huts help, and so does a small first-aid kit.");
    shared.id = QUuid::fromString(QString::fromLatin1(sharedChatId));
    // Ages run from 40 minutes to 400 days. The title a chat falls under depends on the clock: at
    // 02:00, the chat from three hours ago belongs to the day before. The trailing arguments are
    // project, pinned and unread, so "std::nullopt, false, true" marks a chat outside projects
    // that is unread but not pinned.
    vm.setConversations({
        chat("Weekly meal plan", now.addDays(-12), "Plan five dinners under 30 minutes.",
             "Here is a plan with pasta, a curry, tacos, a frittata and a stir-fry.", std::nullopt, true),
        chat("Reading list 2025", now.addDays(-60), "Suggest ten novels.", "Here are ten novels across genres.",
             std::nullopt, true),
        shared,
        chat("Regex for dates", now.addSecs(-3 * 3600), "Match ISO dates in a log line.",
             "Use \\d{4}-\\d{2}-\\d{2} with word boundaries.", std::nullopt, false, true),
        chat("Quarterly report outline", now.addDays(-1), "Outline a quarterly report.",
             "Start with a summary, then revenue, costs and next steps."),
        chat("Fix the flaky upload test", now.addDays(-3), "Why does my upload test fail at random?",
             "It waits a fixed time; wait for the upload to finish instead."),
        chat("Birthday party ideas", now.addDays(-5), "Ideas for a party of ten-year-olds?",
             "A treasure hunt, a pizza workshop or a film night."),
        chat("Learning Rust ownership", now.addDays(-14), "Explain borrowing simply.",
             "A borrow lends a value without giving it away."),
        chat("Tax return checklist", now.addDays(-45), "What papers do I need for my tax return?",
             "Payslips, bank statements and receipts for deductions."),
        chat("Apartment search", now.addDays(-400), "What should I ask at a viewing?",
             "Ask about heating costs, the deposit and the notice period."),
        chat("Survey of sparse attention", now.addDays(-4), "Summarise sparse attention methods.",
             "They limit which tokens attend to which.", research),
        chat("Paper outline", now.addDays(-8), "Outline a short paper.", "Abstract, method, results.", research),
        chat("Kitchen tiles", now.addDays(-6), "Which tiles suit a small kitchen?", "Light, large tiles.", home),
    });
    // Only id and name are given; the remaining fields keep their defaults.
    vm.setAvailableModels({
        APIModel{"aperture-large", QString("Aperture Large")},
        APIModel{"aperture-mini", QString("Aperture Mini")},
        APIModel{"swift-writer", QString("Swift Writer")},
    });
}

QString shareSheetMissing(QQuickItem *)
{
    // Searches all windows, not the root it is handed. A title item that is absent and one that
    // has no text yet give the same answer.
    const QQuickItem *title = SceneItems::findInWindows("shareTitle");
    return title && !title->property("text").toString().isEmpty() ? QString()
                                                                   : QStringLiteral("the sheet shows no chat title");
}

} // namespace SceneChats
