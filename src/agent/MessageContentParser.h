#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

// One block of an assistant message: prose, or the piece between two triple-backtick fences.
struct MessageTextBlock {
    QString text;
    bool operator==(const MessageTextBlock &) const = default;
};
struct MessageCodeBlock {
    std::optional<QString> language; // the fence's whole info line, tag and attributes included, case kept
    QString content;
    bool operator==(const MessageCodeBlock &) const = default;
};
using MessageBlock = std::variant<MessageTextBlock, MessageCodeBlock>;

// Cuts a message at its fences, purely textually: fences need not start a line, and a fence that is never
// closed makes the rest of the message a code block while it streams.
namespace MessageContentParser {

QList<MessageBlock> parse(const QString &text);

} // namespace MessageContentParser
