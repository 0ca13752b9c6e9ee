/*
 * Converts keep-alive durations to their texts and back through one table, so the two directions
 * cannot disagree.
 */
#include "local/OllamaKeepAliveDuration.h"

#include "core/JsonFields.h"

namespace {
// A new duration needs a row here, a larger table size, and an entry in allKeepAliveDurations.
const JsonFields::EnumTable<OllamaKeepAliveDuration, 4> texts{{
    {OllamaKeepAliveDuration::fiveMinutes, QLatin1String("5m")},
    {OllamaKeepAliveDuration::thirtyMinutes, QLatin1String("30m")},
    {OllamaKeepAliveDuration::oneHour, QLatin1String("1h")},
    {OllamaKeepAliveDuration::untilRestart, QLatin1String("-1")},
}};
} // namespace

QString keepAliveText(OllamaKeepAliveDuration duration)
{
    return JsonFields::enumText(texts, duration);
}

std::optional<OllamaKeepAliveDuration> keepAliveFromText(const QString &text)
{
    return JsonFields::enumFromText(texts, text);
}
