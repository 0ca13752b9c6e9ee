/*
 * Shows a text drawn by a light QQuickText and swaps in a selectable QQuickTextEdit only while one
 * is wanted. Setters store a value, pass it to the drawn text through the show methods, which wait
 * until the item is complete, and mostly to the selectable text too, through setOnSelectable. The
 * pointer, a selection or focus decide through updateSelectable whether the selectable text is
 * made or dropped. The drawn text stays the source of the row's height throughout. Links are
 * separate items for the keys, placed from the selectable text's geometry when they take focus.
 */
#include "views/chat/MarkdownText.h"

#include "app/AppFont.h"
#include "platform/LinkOpener.h"
#include "views/chat/MarkdownLink.h"
#include "views/chat/MarkdownTextSizes.h"
#include "views/controls/AccessibleAttached.h"
#include "views/controls/SharedComponent.h"
#include "views/controls/Theme.h"

#include <QCursor>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktextedit_p.h>

namespace {

// Rich text puts the spacing below every line; the lighter markup places lines itself.
QString richTextWithSpacing(const QString &html, qreal lineSpacing)
{
    if (lineSpacing <= 0)
        return html;
    // The text goes in last, so that a "%1" or "%2" within it is not filled in.
    return QStringLiteral("<div style=\"line-height:%1px; -qt-line-height-type:line-distance\">%2</div>")
        .arg(lineSpacing)
        .arg(html);
}

} // namespace

MarkdownText::MarkdownText(QQuickItem *parent)
    : QQuickItem(parent)
    , m_font(AppFont::sans(MarkdownTextSizes::shared().body()))
    , m_color(Theme::shared().colors()->textPrimary())
    , m_shown(new QQuickText(this))
{
    // The plain text is laid out once, when the row has all its properties and its width.
    static_cast<QQmlParserStatus *>(m_shown)->classBegin();
    m_shown->setWrapMode(QQuickText::Wrap);
    connect(m_shown, &QQuickText::linkActivated, this, &MarkdownText::linkActivated);
    connect(m_shown, &QQuickText::lineCountChanged, this, &MarkdownText::lineCountChanged);
    // The text's height at its width: asking for its implicit height would have it laid out again at no width.
    connect(m_shown, &QQuickItem::heightChanged, this, [this] { setImplicitHeight(m_shown->height()); });
    // Clicks on the drawn text and presses of the link items both end in this signal, so links
    // open from one place.
    connect(this, &MarkdownText::linkActivated, this, [](const QString &link) { LinkOpener::open(link); });

    setCursor(Qt::IBeamCursor);

    connect(&MarkdownTextSizes::shared(), &MarkdownTextSizes::sizesChanged, this, [this] {
        if (!m_fontSet)
            resetFont();
        else
            showText(); // the lighter markup's line height follows the body size
    });
    connect(&Theme::shared(), &Theme::colorsChanged, this, [this] {
        if (!m_colorSet)
            resetColor();
        // Needed even where the text's own colour was set from outside: the link colour comes from
        // the theme.
        showColors();
    });
}

void MarkdownText::componentComplete()
{
    // Comes first: the show methods below do nothing until the item counts as complete.
    QQuickItem::componentComplete();
    m_shown->setWidth(width());
    showText();
    showPaddings();
    showFont();
    showColors();
    // Only now does the drawn text lay itself out, once, with all its values in place.
    static_cast<QQmlParserStatus *>(m_shown)->componentComplete();
    setImplicitHeight(m_shown->height());
    nameForScreenReaders();
}

void MarkdownText::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() == oldGeometry.width())
        return;
    m_shown->setWidth(newGeometry.width());
    setOnSelectable("width", newGeometry.width());
}

void MarkdownText::setPointerOver(bool over)
{
    if (m_pointerOver == over)
        return;
    m_pointerOver = over;
    updateSelectable();
}

void MarkdownText::setHtml(const QString &html)
{
    if (m_html == html)
        return;
    m_html = html;
    showText();
    setOnSelectable("html", m_html);
    emit htmlChanged();
}

void MarkdownText::setStyledHtml(const QString &styledHtml)
{
    if (m_styledHtml == styledHtml)
        return;
    // The selectable text is not told: it shows m_html, so the two markups need the same words or
    // they would change under the pointer.
    m_styledHtml = styledHtml;
    showText();
    emit styledHtmlChanged();
}

void MarkdownText::setPlainText(const QString &plainText)
{
    if (m_plainText == plainText)
        return;
    m_plainText = plainText;
    nameForScreenReaders();
    emit plainTextChanged();
}

void MarkdownText::setLinks(const QList<InlineMarkdown::Link> &links)
{
    // The links already made are kept, and the keys with them, as a streamed row grows.
    while (m_links.size() > links.size())
        delete m_links.takeLast();
    while (m_links.size() < links.size()) {
        auto *link = new MarkdownLink(this);
        // Nothing else runs these two steps for an item made in C++, and the link takes its role
        // for screen readers in the second.
        static_cast<QQmlParserStatus *>(link)->classBegin();
        static_cast<QQmlParserStatus *>(link)->componentComplete();
        // Reads the address when clicked, not now, because the item may be given another link
        // later.
        connect(link, &LightButton::clicked, this, [this, link] { emit linkActivated(link->address()); });
        connect(link, &QQuickItem::activeFocusChanged, this, [this, link](bool focused) {
            // First, since this may make the selectable text that placeLink measures.
            keepSelectable();
            if (focused)
                placeLink(link);
        });
        m_links << link;
    }
    for (qsizetype i = 0; i < links.size(); ++i) {
        m_links.at(i)->setText(links.at(i).text);
        m_links.at(i)->setAddress(links.at(i).address);
        m_links.at(i)->setStart(links.at(i).start);
    }
}

void MarkdownText::setLineSpacing(qreal lineSpacing)
{
    if (m_lineSpacing == lineSpacing)
        return;
    m_lineSpacing = lineSpacing;
    showText();
    showPaddings();
    setOnSelectable("lineSpacing", m_lineSpacing);
    // With no bottom padding set, the one in use can depend on the line spacing, so it is passed
    // on again and told as changed.
    setOnSelectable("bottomPadding", bottomPadding());
    emit lineSpacingChanged();
    if (!m_bottomPadding)
        emit paddingsChanged();
}

void MarkdownText::setFont(const QFont &font)
{
    // Set before the comparison, so giving the font already in use still holds it against later
    // changes of the body size.
    m_fontSet = true;
    if (m_font == font)
        return;
    m_font = font;
    showFont();
    showText();
    setOnSelectable("font", m_font);
    emit fontChanged();
}

void MarkdownText::resetFont()
{
    setFont(AppFont::sans(MarkdownTextSizes::shared().body()));
    // Cleared afterwards, because setFont has just marked the font as set from outside.
    m_fontSet = false;
}

void MarkdownText::setColor(const QColor &color)
{
    m_colorSet = true;
    if (m_color == color)
        return;
    m_color = color;
    showColors();
    setOnSelectable("color", m_color);
    emit colorChanged();
}

void MarkdownText::resetColor()
{
    setColor(Theme::shared().colors()->textPrimary());
    m_colorSet = false;
}

void MarkdownText::setTopPadding(qreal padding)
{
    if (m_topPadding == padding)
        return;
    m_topPadding = padding;
    showPaddings();
    setOnSelectable("topPadding", m_topPadding);
    emit paddingsChanged();
}

void MarkdownText::setBottomPadding(qreal padding)
{
    if (m_bottomPadding == padding)
        return;
    m_bottomPadding = padding;
    showPaddings();
    setOnSelectable("bottomPadding", padding);
    emit paddingsChanged();
}

void MarkdownText::resetBottomPadding()
{
    if (!m_bottomPadding)
        return;
    m_bottomPadding.reset();
    showPaddings();
    setOnSelectable("bottomPadding", bottomPadding());
    emit paddingsChanged();
}

int MarkdownText::lineCount() const
{
    return m_shown->lineCount();
}

void MarkdownText::showText()
{
    if (!isComponentComplete())
        return;
    // Only the styled markup gets its spacing from the line height: a height of 20 with a spacing
    // of 3 makes fixed lines of 23. Rich text keeps a factor of 1 and carries the spacing in its
    // HTML.
    const bool spaced = styled() && m_lineSpacing > 0;
    m_shown->setTextFormat(styled() ? QQuickText::StyledText : QQuickText::RichText);
    m_shown->setLineHeightMode(spaced ? QQuickText::FixedHeight : QQuickText::ProportionalHeight);
    m_shown->setLineHeight(spaced ? MarkdownTextSizes::shared().lineHeight(m_font) + m_lineSpacing : 1);
    m_shown->setText(styled() ? m_styledHtml : richTextWithSpacing(m_html, m_lineSpacing));
}

void MarkdownText::showPaddings()
{
    if (!isComponentComplete())
        return;
    m_shown->setTopPadding(m_topPadding);
    m_shown->setBottomPadding(bottomPadding());
}

void MarkdownText::showFont()
{
    if (isComponentComplete())
        m_shown->setFont(m_font);
}

void MarkdownText::showColors()
{
    if (!isComponentComplete())
        return;
    m_shown->setColor(m_color);
    m_shown->setLinkColor(Theme::shared().colors()->link());
}

void MarkdownText::nameForScreenReaders()
{
    if (!isComponentComplete())
        return;
    if (auto *attached = QQuickAccessibleAttached::attachedProperties(this))
        attached->setName(m_plainText);
}

void MarkdownText::updateSelectable()
{
    const bool wanted = m_pointerOver || m_keptBySelection;
    if (wanted && !m_selectable)
        makeSelectable();
    else if (!wanted && m_selectable)
        dropSelectable();
}

void MarkdownText::makeSelectable()
{
    // A row made by its block has no context of its own: it makes its selectable text in the block's.
    QObject *made = makeFromSharedComponent(nearestContext(this), QStringLiteral("qrc:/qt/qml/Ovri/chat/SelectableMarkdownText.qml"),
                                            {{"objectName", QStringLiteral("selectableProse")},
                                             {"width", width()},
                                             {"html", m_html},
                                             {"lineSpacing", m_lineSpacing},
                                             {"topPadding", m_topPadding},
                                             {"bottomPadding", bottomPadding()},
                                             {"font", m_font},
                                             {"color", m_color}});
    m_selectable = qobject_cast<QQuickTextEdit *>(made);
    // On failure the drawn text has not been hidden yet, so the row stays readable, only without
    // selection.
    if (!m_selectable) {
        delete made;
        return;
    }
    // The row itself is read; the selectable text in its place adds no second reading.
    if (auto *attached = accessibleAttached(m_selectable))
        attached->setIgnored(true);
    m_selectable->setParent(this);
    m_selectable->setParentItem(this);
    connect(m_selectable, &QQuickTextEdit::selectedTextChanged, this, &MarkdownText::keepSelectable);
    connect(m_selectable, &QQuickItem::activeFocusChanged, this, &MarkdownText::keepSelectable);
    // Hidden but kept laid out: its height still gives the row's implicit height.
    m_shown->setVisible(false);
}

void MarkdownText::keepSelectable()
{
    const bool linkFocused = std::any_of(m_links.cbegin(), m_links.cend(), [](const MarkdownLink *link) { return link->hasActiveFocus(); });
    // A selection, focus in the selectable text or focus on a link holds it after the pointer has
    // left; when the last of these ends, it is dropped unless the pointer is over the row.
    m_keptBySelection = linkFocused || (m_selectable && (!m_selectable->selectedText().isEmpty() || m_selectable->hasActiveFocus()));
    updateSelectable();
}

void MarkdownText::placeLink(MarkdownLink *link)
{
    if (!m_selectable)
        return;
    const QRectF first = m_selectable->positionToRectangle(int(link->start()));
    qreal left = first.left();
    qreal right = first.left();
    // Measures the link on its first line only. For a link at 5 with 4 characters, positions 6 to
    // 9 are compared with 5; if 8 is on the next line, the box ends at 7. Least and greatest are
    // both kept because positions run leftwards in right-to-left text.
    for (qsizetype at = link->start() + 1; at <= link->start() + link->text().size(); ++at) {
        const QRectF next = m_selectable->positionToRectangle(int(at));
        if (next.top() != first.top())
            break;
        left = qMin(left, next.left());
        right = qMax(right, next.left());
    }
    // The measured box is in the selectable text's coordinates, the link's position in the row's.
    link->setPosition(m_selectable->position() + QPointF(left, first.top()));
    link->setSize({right - left, first.height()});
}

void MarkdownText::dropSelectable()
{
    m_shown->setVisible(true);
    QQuickTextEdit *selectable = m_selectable;
    // Emptied before the rest, as other methods take m_selectable as the sign that there is one;
    // the local pointer carries on.
    m_selectable.clear();
    // It may be telling of its own focus or selection now: it goes once that is done, unheard.
    selectable->disconnect(this);
    selectable->setParentItem(nullptr);
    selectable->setParent(nullptr);
    selectable->deleteLater();
}

void MarkdownText::setOnSelectable(const char *property, const QVariant &value)
{
    // Without one nothing is lost: makeSelectable passes the current values when it makes the
    // next, so a property sent here belongs in both places.
    if (m_selectable)
        m_selectable->setProperty(property, value);
}
