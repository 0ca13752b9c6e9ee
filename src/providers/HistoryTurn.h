#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// One image of a turn, as sent to a model.
struct HistoryImage {
    QString base64;   // standard Base64, no line breaks, no prefix
    QString mimeType; // e.g. "image/png"

    bool operator==(const HistoryImage &) const = default;
};

// One turn of a conversation in the provider-neutral form that every streaming client renders into
// its own request format.
struct HistoryTurn {
    QString role;    // "system", "user" (tool results too) or "assistant"
    QString content; // may be empty
    QList<HistoryImage> images;

    bool operator==(const HistoryTurn &) const = default;

    // The turn as an element of an OpenAI-style "messages" array.
    QJsonObject openAICompatibleJSON() const;
};
