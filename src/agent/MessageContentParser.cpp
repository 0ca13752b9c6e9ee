#include "agent/MessageContentParser.h"
#include "agent/WorkspaceParser.h"
#include "core/HorizontalSpace.h"

namespace MessageContentParser {

QList<MessageBlock> parse(const QString &text)
{
    static const QString fence = QStringLiteral("```");
    if (!text.contains(fence)) {
        if (text.isEmpty())
            return {};
        return {MessageTextBlock{text}};
    }
    QList<MessageBlock> blocks;
    const QStringList pieces = text.split(fence);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString &piece = pieces[i];
        if (i % 2 == 1) {
            auto [language, content] = splitCodeFenceContent(piece);
            blocks.append(MessageCodeBlock{std::move(language), std::move(content)});
        } else if (!piece.isEmpty()) {
            blocks.append(MessageTextBlock{piece});
        }
    }
    return blocks;
}

std::pair<std::optional<QString>, QString> splitCodeFenceContent(const QString &piece)
{
    // The info line ends at the first LF, CR LF or lone CR.
    qsizetype lineEnd = 0;
    while (lineEnd < piece.size() && piece[lineEnd] != u'\n' && piece[lineEnd] != u'\r')
        ++lineEnd;
    const bool hasLineEnd = lineEnd < piece.size();
    // An inline fence (```ls```) has only an info line.
    const QString info = hasLineEnd
                             ? trimmedHorizontal(QStringView(piece).first(lineEnd)).toString()
                             : piece.trimmed();
    std::optional<QString> language;
    if (!info.isEmpty())
        language = info;
    if (!hasLineEnd)
        return {language, QString()};
    const qsizetype contentStart = QStringView(piece).sliced(lineEnd).startsWith(u"\r\n") ? lineEnd + 2 : lineEnd + 1;
    return {language, piece.sliced(contentStart)};
}

} // namespace MessageContentParser
