#pragma once

#include <QString>
#include <optional>

// How long Ollama keeps a warmed model loaded; the raw value is the keep-alive text sent to it and stored.
enum class OllamaKeepAliveDuration { fiveMinutes, thirtyMinutes, oneHour, untilRestart };

inline constexpr OllamaKeepAliveDuration allKeepAliveDurations[] = {
    OllamaKeepAliveDuration::fiveMinutes, OllamaKeepAliveDuration::thirtyMinutes, OllamaKeepAliveDuration::oneHour,
    OllamaKeepAliveDuration::untilRestart};

// "5m", "30m", "1h", "-1".
QString keepAliveText(OllamaKeepAliveDuration duration);
std::optional<OllamaKeepAliveDuration> keepAliveFromText(const QString &text);
