/*
 * Turns a reply's text into list rows. A change of the text or of the typing state runs rebuild(),
 * which splits off the reasoning, parses the answer into blocks and compares these with the old
 * rows by position. makeRow() settles a row's kind and labels once, so data() only reads what is
 * stored. The blocks refer to the answer's own characters, so m_rows and m_extracted have to be
 * brought up to date together.
 */
#include "views/chat/reply/ReplyBlockModel.h"

#include "agent/WorkspaceFileIcon.h"
#include "agent/WorkspaceParser.h"
#include "views/chat/reply/FileCardSubtitle.h"
#include "views/chat/reply/ToolChipText.h"

namespace {

bool isToolTag(const QString &tag)
{
    // The two write tags are left out so that makeRow() goes on to look at their path and can make
    // a file card of them.
    return (tag.startsWith(u"ovri:") || tag.startsWith(u"tavo:")) && tag != u"ovri:write" && tag != u"tavo:write";
}

bool isBlank(QStringView text)
{
    // Empty text counts as blank too, since all_of is true for an empty range.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

} // namespace

ReplyBlockModel::Row ReplyBlockModel::makeRow(const MessageBlock &block, bool isStreaming)
{
    Row row;
    row.block = block;
    row.isStreaming = isStreaming;
    if (const auto *prose = std::get_if<MessageTextBlock>(&block)) {
        if (!isBlank(prose->text))
            row.kind = QStringLiteral("markdown");
        else
            row.kind = isStreaming ? QStringLiteral("thinking") : QStringLiteral("empty");
        return row;
    }

    // Anything that is not prose is taken to be code; std::get would throw if the variant held
    // some third type.
    const auto &code = std::get<MessageCodeBlock>(block);
    const WorkspaceParser::FenceInfo info = WorkspaceParser::fenceInfo(code.language.value_or(QStringView()));
    // The tag is compared lower-cased, so a tag in capitals makes a chip as well.
    if (info.language && isToolTag(*info.language)) {
        const bool isSearch = *info.language == u"ovri:search";
        const ToolChipText chip = ToolChipText::describe(*info.language, info.path, info.tool, info.server,
                                                         isSearch ? std::optional(code.content.toString()) : std::nullopt);
        row.kind = QStringLiteral("chip");
        row.icon = chip.icon;
        row.label = chip.label;
        row.logoName = chip.logoName;
    } else if (info.path) {
        // Reached only after the tool check, so a tool tag that carries a path stays a chip.
        row.kind = QStringLiteral("fileCard");
        row.path = *info.path;
        row.icon = WorkspaceFileIcon::systemName(*info.path);
        row.subtitle = FileCardSubtitle::text(code.content, isStreaming);
    } else {
        row.kind = QStringLiteral("code");
    }
    return row;
}

int ReplyBlockModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ReplyBlockModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const auto *prose = std::get_if<MessageTextBlock>(&row.block);
    const auto *code = std::get_if<MessageCodeBlock>(&row.block);
    switch (role) {
    case KindRole: return row.kind;
    case TextRole: return prose ? prose->text.toString() : QString();
    case LanguageRole: return code ? code->language.value_or(QStringView()).toString() : QString();
    case CodeRole: return code ? code->content.toString() : QString();
    case IsStreamingRole: return row.isStreaming;
    case PathRole: return row.path;
    case IconRole: return row.icon;
    case LabelRole: return row.label;
    case LogoNameRole: return row.logoName;
    case SubtitleRole: return row.subtitle;
    }
    return {};
}

QHash<int, QByteArray> ReplyBlockModel::roleNames() const
{
    return {
        {KindRole, "kind"},         {TextRole, "text"},   {LanguageRole, "language"},
        {CodeRole, "code"},         {IsStreamingRole, "isStreaming"}, {PathRole, "path"},
        {IconRole, "symbol"},         {LabelRole, "label"}, {LogoNameRole, "logoName"},
        {SubtitleRole, "subtitle"},
    };
}

void ReplyBlockModel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    rebuild();
    // Sent after the rebuild, so a listener already finds the rows, reasoning and answer of the
    // new text.
    emit textChanged();
}

void ReplyBlockModel::setIsTyping(bool isTyping)
{
    if (m_isTyping == isTyping)
        return;
    m_isTyping = isTyping;
    // The text is the same, but the last row's streaming state follows the typing: when it ends, a
    // blank last block turns from "thinking" to "empty".
    rebuild();
    emit isTypingChanged();
}

void ReplyBlockModel::rebuild()
{
    ReasoningExtractor::Result extracted = ReasoningExtractor::extract(m_text);
    // Both comparisons need the old result, so they come before m_extracted is replaced; the
    // signals wait until the rows are done.
    const bool reasoningChanges = extracted.reasoning != m_extracted.reasoning
                                  || extracted.isInProgress != m_extracted.isInProgress;
    const bool answerChanges = extracted.answer != m_extracted.answer;
    // The rows refer to the answer they were cut from, so it stays alive until every row refers to the new one.
    const QString previousAnswer = m_extracted.answer;
    m_extracted = std::move(extracted);

    // Parsed from the member and not from a local string, because the rows go on referring to this
    // text after the function returns.
    const QList<MessageBlock> blocks = MessageContentParser::parse(m_extracted.answer);
    QList<Row> added;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        // Only the last block can be streaming. When a third block appears during typing, row 1
        // loses the mark and is made anew, and row 2 is added with it.
        const bool isStreaming = m_isTyping && i == blocks.size() - 1;
        if (i >= m_rows.size())
            added << makeRow(blocks.at(i), isStreaming);
        else if (m_rows.at(i).isStreaming != isStreaming || !(m_rows.at(i).block == blocks.at(i))) {
            Row made = makeRow(blocks.at(i), isStreaming);
            // Compared while the old row is still in place and before `made` is moved away.
            const bool sameKind = made.kind == m_rows.at(i).kind;
            replaceRow(m_rows, i, std::move(made), sameKind);
        }
        else
            m_rows[i].block = blocks.at(i); // the same text, now in the new answer
    }
    // With 3 rows and 5 blocks, `added` holds blocks 3 and 4; with 5 rows and 3 blocks it is empty
    // and rows 3 and 4 are left over.
    endRowsWith(m_rows, blocks.size(), std::move(added));

    if (reasoningChanges)
        emit reasoningChanged();
    if (answerChanges)
        emit answerChanged();
    // Decided last, from the settled rows and reasoning. An opening reasoning tag alone already
    // ends the waiting, as the reasoning then exists even while it is empty.
    const bool waiting = m_rows.isEmpty() && m_isTyping && !hasReasoning();
    if (waiting != m_showsWaitingIndicator) {
        m_showsWaitingIndicator = waiting;
        emit showsWaitingIndicatorChanged();
    }
}
