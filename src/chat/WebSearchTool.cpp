/*
 * Produces the two texts that tell a model about web search: a JSON function definition for native
 * tool calling, and a prompt block that teaches the same search through fenced text. The prompt
 * block opens with the current date and time, so that the model need not search for them. The
 * definition and the instructions are constant and built once; only the date is written anew on
 * each call. Nothing here runs a search.
 */
#include "chat/WebSearchTool.h"

#include <QJsonArray>
#include <QLocale>
#include <QStringList>

namespace WebSearchTool {

// The reference stays valid until the program ends, as the object is a function-local static built
// on the first call. "query" is the only parameter and is required.
const QJsonObject &nativeDefinition()
{
    static const QJsonObject definition{
        {QStringLiteral("type"), QStringLiteral("function")},
        {QStringLiteral("function"),
         QJsonObject{
             {QStringLiteral("name"), QStringLiteral("web_search")},
             {QStringLiteral("description"),
              QStringLiteral(
                  "Search the live web for current, real-world information that may have changed since your "
                  "training, or that you can't be sure of: recent news and events, today's "
                  "prices/scores/weather/exchange rates, the latest version or status of something, or any fact "
                  "you'd otherwise be guessing at. Returns short snippets from real webpages with their source "
                  "URLs. Do NOT use it for things you already know or can work out yourself (general knowledge, "
                  "explanations, math, coding, writing, reasoning, definitions), and do NOT use it for the "
                  "current date or time \u2014 you are given those directly. Only search when the question "
                  "genuinely needs up-to-date external information.")},
             {QStringLiteral("parameters"),
              QJsonObject{
                  {QStringLiteral("type"), QStringLiteral("object")},
                  {QStringLiteral("properties"),
                   QJsonObject{{QStringLiteral("query"),
                                QJsonObject{{QStringLiteral("type"), QStringLiteral("string")},
                                            {QStringLiteral("description"),
                                             QStringLiteral("A focused search-engine query \u2014 a few keywords, "
                                                            "not a full sentence question.")}}}}},
                  {QStringLiteral("required"), QJsonArray{QStringLiteral("query")}},
              }},
         }},
    };
    return definition;
}

QString contextDate(const QDateTime &moment)
{
    // A fixed locale keeps the day and month names English whatever language the machine is set
    // to.
    static const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
    // "at" stands in single quotes because a bare "a" or "t" would be read as a format letter.
    // With AP present, "h" counts in twelve hours, so 15:04 becomes "3:04 PM"; the final "t" adds
    // the time zone.
    return usEnglish.toString(moment.toLocalTime(), QStringLiteral("dddd, MMMM d, yyyy 'at' h:mm AP t"));
}

// The text depends on `now` down to the minute, so blocks made at different times generally differ
// near their start while the rest stays identical.
QString agentInstructionBlock(const QDateTime &now)
{
    static const QString fence = QStringLiteral("```");
    // The first entry starts with a full stop because it finishes the sentence that the date is
    // put into below. Entries are joined by single line breaks, so each empty QString() yields a
    // blank line, and the opening fence, the JSON and the closing fence each get a line of their
    // own, as the text demands of the model.
    static const QString instructions = QStringList{
        QStringLiteral(". Use this directly for anything about today, \"now\", or the current date/time \u2014 never "
                       "search the web for it."),
        QString(),
        QStringLiteral("You also have live web search \u2014 real internet search, not just what you already know. "
                       "Use it ONLY when a question genuinely needs current, real-world information you can't be "
                       "sure of:"),
        QStringLiteral("- Recent or breaking news, current events, an unfolding situation"),
        QStringLiteral("- Today's prices, scores, weather, exchange rates, or similar live figures"),
        QStringLiteral("- The latest version, release, result, or status of something"),
        QStringLiteral("- Any fact that may have changed since your training, or that you'd otherwise be guessing at"),
        QString(),
        QStringLiteral("Do NOT search for things you already know or can work out yourself \u2014 general knowledge, "
                       "explanations, math, coding, writing, reasoning, definitions \u2014 or for the current "
                       "date/time given above. Never search speculatively or \"just to check.\""),
        QString(),
        QStringLiteral("To search, use a fenced block with the query as JSON:"),
        QString(),
        fence + QStringLiteral("ovri:search"),
        QStringLiteral("{\"query\": \"focused search keywords\"}"),
        fence,
        QString(),
        QStringLiteral("Always close the fence with ") + fence
            + QStringLiteral(" on its own line. After your reply, any ovri:search calls run and their results (page "
                             "snippets with source URLs) come back to you in a message beginning \"[Tool results\". "
                             "You then continue \u2014 this loops until you reply with no tool calls. When you use "
                             "what search returned, cite the source URLs. Once you can answer, reply in plain "
                             "language \u2014 never end your turn on a raw tool call."),
    }.join(QLatin1Char('\n'));

    // The date goes between the two parts by plain concatenation, with no separator added: the
    // space before it and the full stop after it belong to the neighbouring texts and must stay
    // there.
    return QStringLiteral("The current date and time is ") + contextDate(now) + instructions;
}

} // namespace WebSearchTool
