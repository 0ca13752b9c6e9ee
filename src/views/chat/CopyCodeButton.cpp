/*
 * Draws a copy button from two parts: an icon painted through the scene graph and a word held in a
 * child text item. A click hands the code to the copy feedback, whose change of state leads to
 * `showState`, as a change of theme colours does. New words change the label's implicit size,
 * which leads on to `layOut`. The label is placed by `layOut` and the icon by `updatePaintNode`,
 * both from the same icon size and height.
 */
#include "views/chat/CopyCodeButton.h"

#include "app/AppFont.h"
#include "views/controls/Theme.h"

#include <QtQuick/private/qquicktext_p.h>
#include <cmath>

namespace {

constexpr qreal iconSide = 12;
constexpr qreal spacing = 4;

} // namespace

CopyCodeButton::CopyCodeButton(QQuickItem *parent)
    : LightButton(-1, parent)
    , m_label(new QQuickText(this))
{
    // Without this flag Qt Quick does not call `updatePaintNode`, and the icon would be missing.
    setFlag(ItemHasContents);
    setObjectName(QStringLiteral("copyCodeButton"));
    m_label->setObjectName(QStringLiteral("copyLabel"));
    m_label->setTextFormat(QQuickText::PlainText);
    m_label->setFont(AppFont::mono(12, QFont::Medium));
    connect(m_label, &QQuickText::implicitWidthChanged, this, &CopyCodeButton::layOut);
    connect(m_label, &QQuickText::implicitHeightChanged, this, &CopyCodeButton::layOut);
    // Reads the code at the moment of the click, so a later `setCode` needs no new connection.
    connect(this, &LightButton::clicked, this, [this] { m_feedback.copy(m_code); });
    connect(&m_feedback, &CopyFeedback::copiedChanged, this, &CopyCodeButton::showState);
    connect(&Theme::shared(), &Theme::colorsChanged, this, &CopyCodeButton::showState);
    // Comes after the connections, so that the first text already triggers the layout.
    showState();
}

void CopyCodeButton::setCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    emit codeChanged();
}

void CopyCodeButton::showState()
{
    const ThemePalette *colors = Theme::shared().colors();
    QColor tint = colors->greenText();
    if (!m_feedback.copied()) {
        tint = colors->textPrimary();
        tint.setAlphaF(0.75);
    }
    setText(m_feedback.copied() ? tr("Copied") : tr("Copy"));
    m_label->setText(text());
    m_label->setColor(tint);
    setIcon(m_feedback.copied() ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"), tint, iconSide);
}

void CopyCodeButton::layOut()
{
    setImplicitSize(iconSide + spacing + m_label->implicitWidth(), std::max(iconSide, m_label->implicitHeight()));
    // The word beside the icon, both centred on the height, shrunk with the content about the button's centre.
    m_label->setSize({m_label->implicitWidth(), m_label->implicitHeight()});
    const QPointF centre(width() / 2, height() / 2);
    const QPointF at(iconSide + spacing, std::floor((height() - m_label->height()) / 2));
    // The label shrinks about its own centre, so that centre is moved towards the button's and
    // half the unscaled size is then taken off. For a 56 by 20 button, a 40 by 14 label and a
    // scale of 0.9, the label's centre goes from x 36 to 28 + 8 × 0.9 = 35.2, which puts its left
    // edge at 15.2.
    const QPointF labelCentre = at + QPointF(m_label->width(), m_label->height()) / 2;
    m_label->setPosition(centre + (labelCentre - centre) * contentScale() - QPointF(m_label->width(), m_label->height()) / 2);
    m_label->setScale(contentScale());
}

void CopyCodeButton::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    LightButton::geometryChange(newGeometry, oldGeometry);
    // A mere move changes nothing here, as the layout depends on the button's size and not on its
    // position.
    if (newGeometry.size() != oldGeometry.size())
        layOut();
}

void CopyCodeButton::contentScaleChanged()
{
    // Moves and scales the label; the painted icon needs the `update` call as well.
    layOut();
    update();
}

QSGNode *CopyCodeButton::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    // Rounded down to a whole position, as the label's top is: a height of 15 gives 1, not 1.5.
    const QRectF iconArea(0, std::floor((height() - iconSide) / 2), iconSide, iconSide);
    return iconNode(node, iconArea);
}
