/*
 * Places a dot, a number or a bar beside a MarkdownText and keeps the two in step. The constructor
 * makes the mark for its kind and holds the text back; `complete` then gives the text its width
 * and lets it lay itself out. Later changes to the row's width, the text's height, the number's
 * width or the shared sizes lead to layOut, which works out the positions and the row's implicit
 * height afresh. Colours take a separate path through showColors.
 */
#include "views/chat/MarkdownMarkedRow.h"

#include "app/AppFont.h"
#include "views/chat/MarkdownText.h"
#include "views/chat/MarkdownTextSizes.h"
#include "views/controls/AccessibleAttached.h"
#include "views/controls/Theme.h"

#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>

namespace {

constexpr qreal indentStep = 18;
constexpr qreal markGap = 8;
constexpr qreal dotSize = 5;
constexpr qreal listItemInset = 3; // above and below a list item's text
constexpr qreal quoteInset = 4;    // above and below a quote's text
constexpr qreal barWidth = 3;
constexpr qreal quoteTextX = 13;

} // namespace

MarkdownMarkedRow::MarkdownMarkedRow(Mark mark, QQuickItem *parent)
    : QQuickItem(parent)
    , m_mark(mark)
    , m_text(new MarkdownText(this))
{
    // Between classBegin here and componentComplete in `complete`, the text's setters store their
    // values without laying anything out; without this call it would count as complete already.
    static_cast<QQmlParserStatus *>(m_text)->classBegin();
    m_text->setLineSpacing(3);
    auto *reading = accessibleAttached(m_text);
    if (mark == Mark::Bar) {
        setObjectName(QStringLiteral("markdownQuote"));
        reading->setRole(QAccessible::Paragraph);
        reading->setDescription(QStringLiteral("Quote"));
        m_shape = new QQuickRectangle(this);
        m_shape->setWidth(barWidth);
        m_shape->setRadius(2);
    } else {
        reading->setRole(QAccessible::ListItem);
        if (mark == Mark::Dot) {
            setObjectName(QStringLiteral("markdownBullet"));
            m_shape = new QQuickRectangle(this);
            m_shape->setObjectName(QStringLiteral("bulletDot"));
            m_shape->setSize({dotSize, dotSize});
            m_shape->setRadius(dotSize / 2);
        } else {
            setObjectName(QStringLiteral("markdownNumbered"));
            m_number = new QQuickText(this);
            m_number->setObjectName(QStringLiteral("itemNumber"));
            m_number->setTextFormat(QQuickText::PlainText);
            m_number->setElideMode(QQuickText::ElideRight);
            // Screen readers read a row's items in order: the number comes before the text it numbers.
            m_number->stackBefore(m_text);
            connect(m_number, &QQuickItem::widthChanged, this, &MarkdownMarkedRow::layOut);
            showMarkFont();
        }
    }
    showColors();
    connect(m_text, &QQuickItem::heightChanged, this, &MarkdownMarkedRow::layOut);
    connect(&MarkdownTextSizes::shared(), &MarkdownTextSizes::sizesChanged, this, [this] {
        showMarkFont();
        layOut();
    });
    connect(&Theme::shared(), &Theme::colorsChanged, this, &MarkdownMarkedRow::showColors);
}

void MarkdownMarkedRow::setIndent(int indent)
{
    if (m_indent == indent)
        return;
    m_indent = indent;
    layOut();
}

void MarkdownMarkedRow::setNumberLabel(const QString &label)
{
    if (!m_number || m_number->text() == label)
        return;
    m_number->setText(label);
    if (auto *reading = accessibleAttached(m_number)) {
        reading->setRole(QAccessible::StaticText);
        reading->setName(label);
    }
}

void MarkdownMarkedRow::complete()
{
    // The first pass gives the text the x and width it wraps at; the second takes up the height it
    // has after its layout.
    layOut();
    static_cast<QQmlParserStatus *>(m_text)->componentComplete();
    layOut();
}

void MarkdownMarkedRow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A new height is ignored: layOut itself sets the implicit height, so the row's height is a
    // result here and not an input.
    if (newGeometry.width() != oldGeometry.width())
        layOut();
}

void MarkdownMarkedRow::layOut()
{
    if (m_mark == Mark::Bar) {
        m_text->setPosition({quoteTextX, quoteInset});
        m_shape->setY(quoteInset);
        m_shape->setHeight(m_text->height());
        setImplicitHeight(m_text->height() + 2 * quoteInset);
    } else {
        const qreal markX = m_indent * indentStep;
        qreal markRight = markX;
        if (m_shape) {
            // The dot stands on the first baseline: with an ascent of 14 its y is 3 + 14 - 5 = 12,
            // so its bottom is at 17.
            m_shape->setPosition({markX, listItemInset + MarkdownTextSizes::shared().bodyAscent() - dotSize});
            markRight += dotSize;
        } else {
            m_number->setPosition({markX, listItemInset});
            markRight += m_number->width();
        }
        // At indent 1 with a number 14 wide, the mark ends at 18 + 14 = 32 and the text starts at
        // 40.
        m_text->setPosition({markRight + markGap, listItemInset});
        setImplicitHeight(m_text->height() + 2 * listItemInset);
    }
    // Last, since it needs the new x. If the new width changes the text's height, heightChanged
    // runs layOut again, and that run ends because the width is then unchanged.
    m_text->setWidth(width() - m_text->x());
}

void MarkdownMarkedRow::showMarkFont()
{
    if (m_number)
        m_number->setFont(AppFont::sans(MarkdownTextSizes::shared().body(), QFont::Medium));
}

void MarkdownMarkedRow::showColors()
{
    const ThemePalette *colors = Theme::shared().colors();
    if (m_mark == Mark::Bar) {
        m_shape->setColor(colors->borderMedium());
        // Setting a colour stops the text from following the theme by itself, so the quote's has
        // to be given anew at each colour change.
        m_text->setColor(colors->textSecondary());
    } else if (m_shape) {
        m_shape->setColor(colors->textSecondary());
    } else {
        m_number->setColor(colors->textSecondary());
    }
}
