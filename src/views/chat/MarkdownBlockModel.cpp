#include "views/chat/MarkdownBlockModel.h"

#include "app/AppFont.h"
#include "views/chat/InlineMarkdown.h"
#include "views/chat/MarkdownTableHtml.h"

namespace {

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
    return {{KindRole, "kind"}, {RichTextRole, "richText"}, {LevelRole, "level"}, {IndentRole, "indent"}, {NumberLabelRole, "numberLabel"},
            {StyledTextRole, "styledText"}, {PlainTextRole, "plainText"}};
}

void MarkdownBlockModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    const qsizetype firstChanged = m_parser.update(text);
    const QList<MarkdownLine> &lines = m_parser.lines();
    const qsizetype kept = qMin(lines.size(), m_rows.size());
    for (qsizetype i = firstChanged; i < kept; ++i) {
        if (m_rows.at(i).line == lines.at(i))
            continue;
        if (m_rows.at(i).line.kind == lines.at(i).kind) {
            m_rows[i] = makeRow(lines.at(i));
            emit dataChanged(index(int(i)), index(int(i)));
            continue;
        }
        // A row of another kind needs another delegate (a line that turned out to head a table).
        beginRemoveRows(QModelIndex(), int(i), int(i));
        m_rows.removeAt(i);
        endRemoveRows();
        beginInsertRows(QModelIndex(), int(i), int(i));
        m_rows.insert(i, makeRow(lines.at(i)));
        endInsertRows();
    }
    if (m_rows.size() > lines.size()) {
        beginRemoveRows(QModelIndex(), int(lines.size()), int(m_rows.size() - 1));
        m_rows.resize(lines.size());
        endRemoveRows();
    } else if (lines.size() > m_rows.size()) {
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(lines.size() - 1));
        for (qsizetype i = m_rows.size(); i < lines.size(); ++i)
            m_rows.append(makeRow(lines.at(i)));
        endInsertRows();
    }
    emit textChanged();
}

void MarkdownBlockModel::setPalette(ThemePalette *palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i] = makeRow(m_rows.at(i).line);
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

MarkdownBlockModel::Row MarkdownBlockModel::makeRow(const MarkdownLine &line) const
{
    if (line.kind == MarkdownLine::Kind::Table)
        return {line, MarkdownTableHtml::build(line, colors().textPrimary,
                                               [this](const QString &cell) { return richText(InlineMarkdown::parse(cell)); }),
                {}, {}, {}};
    const QList<InlineMarkdown::Run> runs = InlineMarkdown::parse(line.text);
    return {line, richText(runs), InlineMarkdown::toStyledText(runs), InlineMarkdown::toPlainText(runs), InlineMarkdown::links(runs)};
}
