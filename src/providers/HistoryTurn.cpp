/*
 * Renders a turn as an OpenAI-style message: a plain content string without images, otherwise an
 * array of parts with the text first and each image embedded as a Base64 data URL.
 */
#include "providers/HistoryTurn.h"

#include <QJsonArray>

QJsonObject HistoryTurn::openAICompatibleJSON() const
{
    if (images.isEmpty())
        return {{"role", role}, {"content", content}};

    QJsonArray parts;
    if (!content.isEmpty())
        parts.append(QJsonObject{{"type", "text"}, {"text", content}});
    for (const HistoryImage &image : images) {
        const QString url = QStringLiteral("data:") + image.mimeType + QStringLiteral(";base64,") + image.base64;
        parts.append(QJsonObject{{"type", "image_url"}, {"image_url", QJsonObject{{"url", url}}}});
    }
    return {{"role", role}, {"content", parts}};
}
