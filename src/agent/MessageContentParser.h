#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <variant>

// One block of an assistant message: prose, or the piece between two triple-backtick fences. A block
// refers to the text it was cut from, which must outlive it; blocks compare by what they show.
struct MessageTextBlock {
    QStringView text;
    bool operator==(const MessageTextBlock &) const = default;
};
struct MessageCodeBlock {
    std::optional<QStringView> language; // the fence's whole info line, tag and attributes included, case kept
    QStringView content;
    bool operator==(const MessageCodeBlock &) const = default;
};
using MessageBlock = std::variant<MessageTextBlock, MessageCodeBlock>;

// Cuts a message at its fences, purely textually: fences need not start a line, and a fence that is never
// closed makes the rest of the message a code block while it streams. The blocks are views into `text`.
namespace MessageContentParser {

QList<MessageBlock> parse(const QString &text);

} // namespace MessageContentParser
