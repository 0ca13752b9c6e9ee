#pragma once

#include "core/JsonFields.h"

#include <QString>
#include <QUuid>
#include <optional>

// The name a chat's run and preview folders go by: its conversation id as upper-case UUID text, or "draft"
// while the chat has none.
inline QString workspaceKey(const std::optional<QUuid> &conversationId)
{
    return conversationId ? JsonFields::uuidText(*conversationId) : QStringLiteral("draft");
}
