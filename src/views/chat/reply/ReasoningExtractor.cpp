/*
 * Cuts a reply around its first pair of tags: the middle becomes the reasoning, and the trimmed
 * text before and after is joined into the answer.
 */
#include "views/chat/reply/ReasoningExtractor.h"

namespace ReasoningExtractor {

Result extract(const QString &text)
{
    static const QString openTag = QStringLiteral("<think>");
    static const QString closeTag = QStringLiteral("</think>");

    const qsizetype open = text.indexOf(openTag);
    // Text without a tag comes back untrimmed, unlike the other results.
    if (open < 0)
        return {std::nullopt, text, false};

    const QStringView head = QStringView(text).first(open).trimmed();
    const QStringView rest = QStringView(text).sliced(open + openTag.size());
    // Searched for only behind the opening tag, so a closing tag further ahead is not taken for
    // its partner.
    const qsizetype close = rest.indexOf(closeTag);
    if (close < 0)
        return {rest.trimmed().toString(), head.toString(), true};

    const QStringView tail = rest.sliced(close + closeTag.size()).trimmed();
    QString answer = head.toString();
    if (!tail.isEmpty()) {
        // "A" before the tags and "B" after them give "A", a blank line and "B"; when either side
        // is empty, no separator is added.
        if (!answer.isEmpty())
            answer += QStringLiteral("\n\n");
        answer += tail;
    }
    return {rest.first(close).trimmed().toString(), answer, false};
}

} // namespace ReasoningExtractor
