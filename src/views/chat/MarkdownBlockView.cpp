/*
 * Shows the model's rows as stacked child items. Changes to m_model arrive as row signals, on
 * which insertRows, removeRows and updateRows bring m_rows into step and layOut places the items
 * and sets the implicit height. Entry i of m_rows must stand for row i of the model, since fill
 * and makeRow look up their data by that index. Signals before the component is complete are
 * ignored, and componentComplete then makes the rows in one go. While m_making is set, height
 * changes of single rows do not start a layout; whoever sets it calls layOut afterwards.
 */
#include "views/chat/MarkdownBlockView.h"

#include "app/AppFont.h"
#include "views/chat/MarkdownMarkedRow.h"
#include "views/chat/MarkdownText.h"
#include "views/chat/MarkdownTextSizes.h"
#include "views/controls/AccessibleAttached.h"
#include "views/controls/SharedComponent.h"
#include "views/controls/Theme.h"

#include <QQmlContext>
#include <QtQuick/private/qquickhoverhandler_p.h>

namespace {

using Role = MarkdownBlockModel::Role;

QFont headingFont(int level)
{
    return AppFont::sans(MarkdownTextSizes::shared().headingSize(level), QFont::DemiBold);
}

void complete(QQuickItem *item)
{
    // componentComplete is protected in QQuickItem but public in QQmlParserStatus, so the call
    // goes through that base.
    static_cast<QQmlParserStatus *>(item)->componentComplete();
}

} // namespace

MarkdownBlockView::MarkdownBlockView(QQuickItem *parent)
    : QQuickItem(parent)
    , m_hover(new QQuickHoverHandler)
{
    setObjectName(QStringLiteral("markdownBlock"));
    m_model.setPalette(Theme::shared().colors());
    m_hover->setParentItem(this);
    connect(m_hover, &QQuickHoverHandler::hoveredChanged, this, &MarkdownBlockView::tellPointer);
    connect(m_hover, &QQuickHoverHandler::pointChanged, this, &MarkdownBlockView::tellPointer);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { insertRows(first, last); });
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { removeRows(first, last); });
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &first, const QModelIndex &last) { updateRows(first.row(), last.row()); });
    // A new palette makes the model render its rows again and report dataChanged, which reaches
    // updateRows; nothing more is needed here for a theme change.
    connect(&Theme::shared(), &Theme::colorsChanged, this, [this] { m_model.setPalette(Theme::shared().colors()); });
    connect(&MarkdownTextSizes::shared(), &MarkdownTextSizes::sizesChanged, this, &MarkdownBlockView::showHeadingFonts);
}

void MarkdownBlockView::setText(const QString &text)
{
    if (text == m_model.text())
        return;
    // The model's signals are handled during this call, so in a completed block the rows already
    // show the new text when textChanged is emitted.
    m_model.setText(text);
    emit textChanged();
}

void MarkdownBlockView::componentComplete()
{
    // The base call comes first because it makes isComponentComplete() true; without it insertRows
    // would return at once and the block would stay empty.
    QQuickItem::componentComplete();
    if (m_model.rowCount() > 0)
        insertRows(0, m_model.rowCount() - 1);
}

void MarkdownBlockView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Setting the implicit height in layOut can bring control back here with the width unchanged;
    // returning early avoids another round.
    if (newGeometry.width() == oldGeometry.width())
        return;
    m_making = true;
    for (const Row &row : std::as_const(m_rows))
        row.item->setWidth(newGeometry.width());
    m_making = false;
    layOut();
}

// Builds the item for the model's row `index` before that row is in m_rows. Width and content are
// set before completion, so the text is laid out at its final width. The caller inserts the result
// and lays out.
MarkdownBlockView::Row MarkdownBlockView::makeRow(int index)
{
    Row row{m_model.index(index).data(Role::KindRole).toString()};
    if (row.kind == QLatin1String("heading") || row.kind == QLatin1String("paragraph")) {
        row.text = new MarkdownText(this);
        // An item made without the QML engine gets no parser calls, so they are made by hand:
        // classBegin here, and componentComplete through complete() once everything is set.
        static_cast<QQmlParserStatus *>(row.text)->classBegin();
        row.item = row.text;
        if (row.kind == QLatin1String("heading")) {
            row.text->setObjectName(QStringLiteral("markdownHeading"));
            accessibleAttached(row.text)->setRole(QAccessible::Heading);
            row.text->setBottomPadding(4);
        } else {
            row.text->setObjectName(QStringLiteral("markdownParagraph"));
            accessibleAttached(row.text)->setRole(QAccessible::Paragraph);
            row.text->setLineSpacing(3);
            row.text->setTopPadding(4);
            // Together with the line spacing of 3 this makes 4, the same as the top padding.
            row.text->setBottomPadding(4 - 3);
        }
    } else if (row.kind == QLatin1String("bullet") || row.kind == QLatin1String("numbered") || row.kind == QLatin1String("quote")) {
        using Mark = MarkdownMarkedRow::Mark;
        const Mark mark = row.kind == QLatin1String("bullet") ? Mark::Dot : row.kind == QLatin1String("numbered") ? Mark::Number : Mark::Bar;
        auto *marked = new MarkdownMarkedRow(mark, this);
        row.item = marked;
        row.text = marked->text();
    } else if (row.kind == QLatin1String("table")) {
        row.item = makeFromQml(QStringLiteral("MarkdownTableRow.qml"),
                               {{QStringLiteral("richText"), m_model.index(index).data(Role::RichTextRole)}, {QStringLiteral("width"), width()}});
    } else if (row.kind == QLatin1String("rule")) {
        row.item = makeFromQml(QStringLiteral("MarkdownRuleRow.qml"), {{QStringLiteral("width"), width()}});
    } else {
        row.item = new QQuickItem(this);
        row.item->setObjectName(QStringLiteral("markdownSpacer"));
        row.item->setImplicitHeight(6);
    }
    // The new row is not in m_rows yet, so the entry at `index` is the one that will follow it.
    // Stacking before that item keeps the order of the children equal to the order of the rows.
    if (index < m_rows.size())
        row.item->stackBefore(m_rows.at(index).item);
    row.item->setWidth(width());
    fill(row, index);
    if (auto *marked = qobject_cast<MarkdownMarkedRow *>(row.item))
        marked->complete();
    else if (row.text)
        complete(row.text);
    connect(row.item, &QQuickItem::heightChanged, this, &MarkdownBlockView::layOut);
    return row;
}

QQuickItem *MarkdownBlockView::makeFromQml(const QString &file, const QVariantMap &properties)
{
    QObject *made = makeFromSharedComponent(qmlContext(this), QStringLiteral("qrc:/qt/qml/Ovri/chat/") + file, properties);
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        delete made;
        item = new QQuickItem; // keeps the rows in step with the model's lines
    }
    // The QObject parent owns the item, the item parent makes it visible inside the block; both
    // are needed.
    item->setParent(this);
    item->setParentItem(this);
    return item;
}

// Relies on row.kind, fixed when the row was made, and not on the model's present kind. A row
// whose kind changes must therefore be removed and inserted again, not updated.
void MarkdownBlockView::fill(const Row &row, int index)
{
    const QModelIndex at = m_model.index(index);
    if (row.kind == QLatin1String("table")) {
        row.item->setProperty("richText", at.data(Role::RichTextRole));
        return;
    }
    if (!row.text)
        return;
    row.text->setHtml(at.data(Role::RichTextRole).toString());
    row.text->setStyledHtml(at.data(Role::StyledTextRole).toString());
    row.text->setPlainText(at.data(Role::PlainTextRole).toString());
    row.text->setLinks(at.data(Role::LinksRole).value<QList<InlineMarkdown::Link>>());
    if (row.kind == QLatin1String("heading")) {
        const int level = at.data(Role::LevelRole).toInt();
        row.text->setFont(headingFont(level));
        row.text->setTopPadding(level <= 2 ? 14 : 10);
        accessibleAttached(row.text)->setDescription(QStringLiteral("Level %1").arg(level));
    } else if (auto *marked = qobject_cast<MarkdownMarkedRow *>(row.item)) {
        marked->setIndent(at.data(Role::IndentRole).toInt());
        if (row.kind == QLatin1String("numbered"))
            marked->setNumberLabel(at.data(Role::NumberLabelRole).toString());
    }
}

void MarkdownBlockView::insertRows(int first, int last)
{
    if (!isComponentComplete())
        return;
    m_making = true;
    // Ascending order matters: when row i is made, the rows before it are already in place.
    for (int i = first; i <= last; ++i)
        m_rows.insert(i, makeRow(i));
    m_making = false;
    layOut();
}

void MarkdownBlockView::removeRows(int first, int last)
{
    if (!isComponentComplete())
        return;
    // The entries point to deleted items until they are removed below, so layOut, which touches
    // every item, has to wait until then.
    for (int i = first; i <= last; ++i)
        delete m_rows.at(i).item;
    m_rows.remove(first, last - first + 1);
    layOut();
}

void MarkdownBlockView::updateRows(int first, int last)
{
    if (!isComponentComplete())
        return;
    m_making = true;
    for (int i = first; i <= last; ++i)
        fill(m_rows.at(i), i);
    m_making = false;
    layOut();
}

void MarkdownBlockView::showHeadingFonts()
{
    // m_making stays unset, so a heading whose height changes with its font starts the layout
    // through heightChanged.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).kind == QLatin1String("heading"))
            m_rows.at(i).text->setFont(headingFont(m_model.index(i).data(Role::LevelRole).toInt()));
    }
}

void MarkdownBlockView::layOut()
{
    if (m_making)
        return;
    // Rows of height 20, 6 and 30 land at 0, 20 and 26, and the implicit height becomes 56.
    qreal y = 0;
    for (const Row &row : std::as_const(m_rows)) {
        row.item->setY(y);
        y += row.item->height();
    }
    setImplicitHeight(y);
}

void MarkdownBlockView::tellPointer()
{
    const bool hovered = m_hover->isHovered();
    const QPointF position = m_hover->point().position();
    // Every text row is told, not just the one under the pointer, so that the row the pointer left
    // is switched off. The position is in the block's coordinates and is mapped into each text
    // item before the test.
    for (const Row &row : std::as_const(m_rows)) {
        if (row.text)
            row.text->setPointerOver(hovered && row.text->contains(row.text->mapFromItem(this, position)));
    }
}
