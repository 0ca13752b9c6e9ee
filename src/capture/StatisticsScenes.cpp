/*
 * Fills the statistics page and the live overlay with figures computed from fixed formulas. Past
 * days are written to the user defaults as encoded events, while the current activity goes through
 * the tracker's own recording calls. The chat is set up in between, because the tracker is finally
 * given its messages, draft and model.
 */
#include "StatisticsScenes.h"

#include "DemoProfile.h"
#include "app/ChatViewModel.h"
#include "core/JsonFields.h"
#include "platform/UserDefaults.h"
#include "stats/StatisticsOverlaySwitch.h"
#include "stats/StatisticsRecords.h"
#include "stats/StatisticsTracker.h"

#include <array>

namespace {
const std::array<QString, 3> models{QStringLiteral("gpt-5.5"), QStringLiteral("claude-sonnet-4.5"),
                                    QStringLiteral("llama3.2")};

// The same history every run: busier on weekdays, most of it with the first model.
void storeHistory()
{
    QList<PromptEvent> prompts;
    QList<TokenUsageEvent> tokens;
    const QDate today = QDate::currentDate();
    // Counts down so events are appended oldest first, from 13 days ago to yesterday; today gets
    // its figures from streamNow.
    for (int back = 13; back >= 1; --back) {
        const QDate day = today.addDays(-back);
        // Weekdays get 3 to 7 prompts and weekend days one: 13 days back, 91 % 5 is 1, so a
        // weekday gets 4.
        const int busy = day.dayOfWeek() <= 5 ? 3 + (back * 7) % 5 : 1;
        for (int i = 0; i < busy; ++i) {
            const QDateTime at = day.startOfDay().addSecs(9 * 3600 + i * 1800 + back * 60);
            // Remainders 0 to 2 pick the first model, 3 the second and 4 the third.
            const QString &model = models[(i + back) % 5 < 3 ? 0 : (i + back) % 5 - 2];
            prompts.append({QUuid::createUuid(), at, model});
            // Token counts stay within 150 to 549; for back 13 and i 0, 481 % 400 gives 231.
            tokens.append({QUuid::createUuid(), at.addSecs(20), model, 150 + (back * 37 + i * 53) % 400});
        }
    }
    UserDefaults &defaults = UserDefaults::shared();
    defaults.setData(StatisticsTracker::eventsKey,
                     JsonFields::encodeList(prompts, DateForm::SecondsSince2001, QJsonDocument::Compact));
    defaults.setData(StatisticsTracker::tokenEventKey,
                     JsonFields::encodeList(tokens, DateForm::SecondsSince2001, QJsonDocument::Compact));
}

// A prompt and a reply streaming for the last half minute, so the live figures and the chart move.
void streamNow()
{
    StatisticsTracker &tracker = StatisticsTracker::shared();
    tracker.recordUserPrompt(models[0]);
    tracker.recordUserPrompt(models[1]);
    tracker.setCurrentGeneratingModel(models[0]);
    // Each round stands for one second but nothing waits: 8 to 31 characters are recorded, then
    // the history is ticked.
    for (int second = 0; second < 30; ++second) {
        tracker.recordGeneratedCharacters(8 + (second * 13) % 24);
        tracker.tickTPMHistory();
    }
}
} // namespace

namespace StatisticsScenes {

void seedUsage()
{
    storeHistory();
    // The stored history has to be written before this wait, and live prompts are recorded only
    // after it.
    StatisticsTracker::shared().waitUntilLoaded();
    ChatViewModel &chat = ChatViewModel::shared();
    DemoProfile::install(chat);
    chat.selectConversation(DemoProfile::unfinishedChat());
    chat.setInputText(QStringLiteral("And how would that change for"));
    streamNow();
    StatisticsTracker::shared().syncChatState({.messages = chat.messages(),
                                               .draft = chat.inputText(),
                                               .modelId = chat.selectedModel(),
                                               .generating = true});
}

QList<CaptureScene::Shot> pageShots()
{
    // These shots prepare nothing; they differ only in the name handed to the scene's root item.
    return {{"usage", {}}, {"usage-lower", {}}, {"cost", {}}, {"cost-lower", {}}};
}

QList<CaptureScene::Shot> overlayShots()
{
    return {{"", [] {
                 seedUsage();
                 StatisticsOverlaySwitch::shared().setEnabled(true);
             }}};
}

} // namespace StatisticsScenes
