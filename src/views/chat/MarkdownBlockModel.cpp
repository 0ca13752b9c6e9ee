/*
 * Turns reply text into rendered rows and keeps them in step as the text changes. setText hands
 * the text to m_parser, which answers with the first line that may differ; setText finds the row
 * to start from, and updateRows compares the rows from there with freshly cut pieces, calling
 * makeRow where a row differs or is new. Rendering happens when a row is made, so data hands out
 * stored results. Each row's lineIndex and pieceStart must be right after an update, because the
 * next update finds its starting point by them.
 */
#include "views/chat/MarkdownBlockModel.h"

#include "app/AppFont.h"
#include "views/chat/InlineMarkdown.h"
#include "views/chat/LinePieces.h"
#include "views/chat/MarkdownTableHtml.h"

namespace {

// MarkdownBlockView::makeRow compares these strings to choose an item, and a name it does not know
// ends in its last branch, the spacer. A new kind therefore needs a name here and a branch there.
QString kindName(MarkdownLine::Kind kind)
{
    using K = MarkdownLine::Kind;
    switch (kind) {
    case K::Heading: return QStringLiteral("heading");
    case K::Paragraph: return QStringLiteral("paragraph");
    case K::Bullet: return QStringLiteral("bullet");
    case K::Numbered: return QStringLiteral("numbered");
    case K::Quote: return QStringLiteral("quote");
    case K::Table: return QStringLiteral("table");
    case K::Rule: return QStringLiteral("rule");
    case K::Spacer: return QStringLiteral("spacer");
    }
    return {};
}

} // namespace

int MarkdownBlockModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MarkdownBlockModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole: return kindName(row.line.kind);
    case RichTextRole: return row.richText;
    case LevelRole: return row.line.level;
    case IndentRole: return row.line.indent;
    case NumberLabelRole: return QString::number(row.line.number) + QLatin1Char('.');
    case StyledTextRole: return row.styledText;
    case PlainTextRole: return row.plainText;
    case LinksRole: return QVariant::fromValue(row.links);
    default: return {};
    }
}

QHash<int, QByteArray> MarkdownBlockModel::roleNames() const
{
    // LinksRole has no name here, so QML does not see it; C++ callers read it through data().
    return {{KindRole, "kind"}, {RichTextRole, "richText"}, {LevelRole, "level"}, {IndentRole, "indent"}, {NumberLabelRole, "numberLabel"},
            {StyledTextRole, "styledText"}, {PlainTextRole, "plainText"}};
}

void MarkdownBlockModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    const qsizetype firstChangedLine = m_parser.update(text);
    // Rows are ordered by lineIndex, so walking back from the end finds the first row of the first
    // changed line, or the end when that line has no row yet.
    qsizetype firstRow = m_rows.size();
    while (firstRow > 0 && m_rows.at(firstRow - 1).lineIndex >= firstChangedLine)
        --firstRow;
    // A line that only grew keeps the rows of its pieces before the last.
    if (m_parser.lastEntryGrew() && firstRow < m_rows.size())
        firstRow = m_rows.size() - 1;
    updateRows(firstRow, firstChangedLine);
    emit textChanged();
}

// For a line without spaces or marks that grows from 5000 to 9000 characters, `first` is the row
// with pieceStart 4096. The remaining 4904 characters are cut into 4096 and 808, so that row is
// replaced and one row starting at 8192 is added. A line with empty text, such as a table or
// spacer, still yields one empty piece and so one row.
void MarkdownBlockModel::updateRows(qsizetype first, qsizetype firstLine)
{
    const QList<MarkdownLine> &lines = m_parser.lines();
    QList<Row> added;
    qsizetype i = first;
    for (qsizetype lineIndex = firstLine; lineIndex < lines.size(); ++lineIndex) {
        const MarkdownLine &line = lines.at(lineIndex);
        // The first row may hold a later piece of the first line (one that only grew): it is cut from there on.
        const qsizetype from = lineIndex == firstLine && i < m_rows.size() ? m_rows.at(i).pieceStart : 0;
        const QList<QStringView> pieces = LinePieces::cut(QStringView(line.text).sliced(from), pieceLength);
        qsizetype pieceStart = from;
        for (qsizetype p = 0; p < pieces.size(); pieceStart += pieces.at(p).size(), ++p, ++i) {
            const bool whole = from == 0 && pieces.size() == 1;
            const bool firstOfLine = from == 0 && p == 0;
            const auto piece = [&] {
                MarkdownLine made = firstOfLine ? line : MarkdownLine::paragraph({});
                if (!whole)
                    made.text = pieces.at(p).toString();
                return made;
            };
            if (i >= m_rows.size()) {
                added.append(makeRow(piece(), lineIndex, pieceStart));
                continue;
            }
            Row &row = m_rows[i];
            // Set even when the row turns out to be the same, since a kept row may now belong to a
            // line at another index.
            row.lineIndex = lineIndex;
            const bool same = row.pieceStart == pieceStart
                              && (whole ? row.line == line
                                        : row.line.text == pieces.at(p)
                                              && (firstOfLine ? row.line == piece() : row.line.kind == MarkdownLine::Kind::Paragraph));
            if (!same) {
                // A line that turned out to head a table is a row of another kind.
                Row made = makeRow(piece(), lineIndex, pieceStart);
                const bool sameKind = made.line.kind == row.line.kind;
                replaceRow(m_rows, i, std::move(made), sameKind);
            }
        }
    }
    // Here `i` counts the rows that match the new lines; old rows past it have no line left.
    endRowsWith(m_rows, i, std::move(added));
}

void MarkdownBlockModel::setPalette(ThemePalette *palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    // The link and table colours are written into the rich text, so a new palette means rendering
    // every row again. The other roles hold no colour, hence the single role in dataChanged.
    for (Row &row : m_rows)
        row = makeRow(row.line, row.lineIndex, row.pieceStart);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size() - 1)), {RichTextRole});
    emit paletteChanged();
}

const ThemeColors &MarkdownBlockModel::colors() const
{
    return m_palette ? m_palette->colors() : ThemeColors::dark();
}

QString MarkdownBlockModel::richText(const QList<InlineMarkdown::Run> &runs) const
{
    static const QString codeFamily = AppFont::mono(13).family();
    return InlineMarkdown::toRichText(runs, {(m_palette ? m_palette->link() : colors().link).name(), codeFamily});
}

MarkdownBlockModel::Row MarkdownBlockModel::makeRow(const MarkdownLine &line, qsizetype lineIndex, qsizetype pieceStart) const
{
    // A table leaves styled text, plain text and links empty; its cells are parsed one by one
    // through the callback.
    if (line.kind == MarkdownLine::Kind::Table)
        return {line, MarkdownTableHtml::build(line, colors().textPrimary,
                                               [this](const QString &cell) { return richText(InlineMarkdown::parse(cell)); }),
                {}, {}, {}, lineIndex, pieceStart};
    const QList<InlineMarkdown::Run> runs = InlineMarkdown::parse(line.text);
    return {line, richText(runs), InlineMarkdown::toStyledText(runs), InlineMarkdown::toPlainText(runs), InlineMarkdown::links(runs),
            lineIndex, pieceStart};
}
