/*
 * Paints a symbol through the base button's icon node and shows the hover with a separate
 * rectangle child. The symbol is chosen again when the name or the theme's colours change, because
 * its colour is fixed at the moment of choosing. The rectangle is recoloured in place if it
 * already exists.
 */
#include "views/chat/reply/ActionIcon.h"

#include "views/controls/Theme.h"

#include <QtQuick/private/qquickrectangle_p.h>
#include <cmath>

namespace {

constexpr qreal side = 28;
constexpr qreal iconSide = 15;
constexpr qreal cornerRadius = 7;

} // namespace

ActionIcon::ActionIcon(QQuickItem *parent)
    : LightButton(cornerRadius, parent)
{
    setFlag(ItemHasContents);
    setImplicitSize(side, side);
    connect(this, &LightButton::hoveredChanged, this, &ActionIcon::showHoverFill);
    connect(&Theme::shared(), &Theme::colorsChanged, this, [this] {
        chooseIcon();
        if (m_hoverFill)
            m_hoverFill->setColor(Theme::shared().colors()->backgroundHover());
    });
}

void ActionIcon::setSystemName(const QString &systemName)
{
    if (m_systemName == systemName)
        return;
    m_systemName = systemName;
    chooseIcon();
    emit systemNameChanged();
}

void ActionIcon::chooseIcon()
{
    setIcon(m_systemName, Theme::shared().colors()->textSecondary(), iconSide);
}

void ActionIcon::showHoverFill()
{
    // While no fill exists there is nothing to hide, so only a hover gets past this point and
    // makes one.
    if (!m_hoverFill && !hovered())
        return;
    if (!m_hoverFill) {
        m_hoverFill = new QQuickRectangle(this);
        m_hoverFill->setZ(-1); // beneath the icon, which the button draws itself
        m_hoverFill->setRadius(cornerRadius);
        m_hoverFill->setColor(Theme::shared().colors()->backgroundHover());
    }
    // The size is taken afresh at each hover change, since the rectangle is not bound to the
    // button's size.
    m_hoverFill->setSize(size());
    m_hoverFill->setVisible(hovered());
}

QSGNode *ActionIcon::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    // Centred on whole pixels.
    const QPointF corner(std::floor((width() - iconSide) / 2), std::floor((height() - iconSide) / 2));
    // At the implicit size, (28 - 15) / 2 = 6.5 becomes 6, leaving 6 before the icon and 7 after
    // it.
    return iconNode(node, QRectF(corner, QSizeF(iconSide, iconSide)));
}
