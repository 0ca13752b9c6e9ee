/*
 * A button built directly on QQuickItem that handles pointer, keys, focus and screen readers
 * itself, and creates its tooltip, focus ring and press animation only when first needed. Input
 * handlers go through setDown, setHovered and setVisualFocus, which ignore an unchanged value and
 * otherwise update what is shown before signalling. The icon is handled in two steps:
 * chooseIconTexture picks a shared texture and asks for a repaint, and iconNode later puts it on
 * the scene graph node, scaled by the press animation.
 */
#include "views/controls/LightButton.h"

#include "views/controls/AccessibleAttached.h"
#include "views/controls/SharedComponent.h"
#include "views/controls/SymbolIconTexture.h"

#include <QEasingCurve>
#include <QSGImageNode>
#include <QVariantAnimation>
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuick/private/qsgcontext_p.h>
#include <cmath>

namespace {

constexpr qreal pressedScale = 0.98;
constexpr int pressFeedbackMs = 120;

} // namespace

LightButton::LightButton(qreal focusRingRadius, QQuickItem *parent)
    : QQuickItem(parent)
    , m_focusRingRadius(focusRingRadius)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(true);
}

void LightButton::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    tellScreenReaders();
    emit textChanged();
}

void LightButton::setToolTip(const QString &toolTip)
{
    if (m_toolTip == toolTip)
        return;
    m_toolTip = toolTip;
    tellScreenReaders();
    showToolTip();
    emit toolTipChanged();
}

void LightButton::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    tellScreenReaders();
    emit checkedChanged();
}

void LightButton::componentComplete()
{
    QQuickItem::componentComplete();
    // Set up once the engine has made the button: an attachment made before the engine keeps its own
    // record of the button is never found again, nor freed.
    m_made = true;
    auto *reading = accessibleAttached(this);
    reading->setRole(QAccessible::Button);
    // A press from a screen reader emits clicked directly, without passing through the down state.
    connect(reading, &QQuickAccessibleAttached::pressAction, this, &LightButton::clicked);
    tellScreenReaders();
}

void LightButton::tellScreenReaders()
{
    // Until componentComplete the setters only store their values; its own call here then hands
    // over the latest ones together.
    if (!m_made)
        return;
    auto *reading = accessibleAttached(this);
    reading->setName(m_text);
    reading->setDescription(m_toolTip);
    reading->set_checked(m_checked);
}

void LightButton::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    showToolTip();
    emit hoveredChanged();
}

void LightButton::setDown(bool down)
{
    if (m_down == down)
        return;
    m_down = down;
    if (!m_pressFeedback) {
        m_pressFeedback = new QVariantAnimation(this);
        m_pressFeedback->setDuration(pressFeedbackMs);
        QEasingCurve easing(QEasingCurve::BezierSpline);
        easing.addCubicBezierSegment({0.23, 1}, {0.32, 1}, {1, 1});
        m_pressFeedback->setEasingCurve(easing);
        connect(m_pressFeedback, &QVariantAnimation::valueChanged, this, [this](const QVariant &scale) {
            m_contentScale = scale.toReal();
            contentScaleChanged();
        });
    }
    m_pressFeedback->stop();
    // Starting from the current scale keeps a quick release from jumping: let go at 0.99, the
    // content grows from 0.99 to 1.
    m_pressFeedback->setStartValue(m_contentScale);
    m_pressFeedback->setEndValue(down ? pressedScale : 1.0);
    m_pressFeedback->start();
    emit downChanged();
}

void LightButton::setVisualFocus(bool visualFocus)
{
    if (m_visualFocus == visualFocus)
        return;
    m_visualFocus = visualFocus;
    showFocusRing();
    emit visualFocusChanged();
}

void LightButton::showToolTip()
{
    const bool wanted = m_hovered && !m_toolTip.isEmpty();
    if (!wanted) {
        if (m_toolTipShown)
            m_toolTipShown->deleteLater();
        // deleteLater leaves the object alive until the event loop runs, so the pointer is cleared
        // now; otherwise a new hover would reuse a tooltip about to vanish.
        m_toolTipShown.clear();
    } else if (m_toolTipShown) {
        m_toolTipShown->setProperty("text", m_toolTip);
    } else {
        m_toolTipShown = make(QStringLiteral("qrc:/qt/qml/Ovri/controls/OvriToolTip.qml"),
                              {{"parent", QVariant::fromValue<QQuickItem *>(this)}, {"text", m_toolTip}, {"visible", true}});
    }
}

void LightButton::showFocusRing()
{
    if (!m_visualFocus) {
        delete m_focusRing;
    } else if (!m_focusRing) {
        // A negative radius asks for fully rounded ends: a button 28 high gets a ring radius of
        // 14. The height is read when the ring is made.
        m_focusRing = qobject_cast<QQuickItem *>(make(QStringLiteral("qrc:/qt/qml/Ovri/controls/FocusRing.qml"),
                                                      {{"parent", QVariant::fromValue<QQuickItem *>(this)},
                                                       {"shown", true},
                                                       {"cornerRadius", m_focusRingRadius < 0 ? height() / 2 : m_focusRingRadius}}));
    }
}

QObject *LightButton::make(const QString &file, const QVariantMap &properties)
{
    QObject *made = makeFromSharedComponent(nearestContext(this), file, properties);
    // The "parent" property places the object visually; this QObject parent is what ties its
    // lifetime to the button.
    if (made)
        made->setParent(this);
    return made;
}

void LightButton::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // The texture depends on both the window and its pixel ratio, so a change of either means
    // choosing again.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        chooseIconTexture();
    // Ending the hover here also takes down the tooltip of a button that is hidden under the
    // pointer.
    if (change == ItemVisibleHasChanged && !value.boolValue)
        setHovered(false);
    // Told once the focus has moved on: the keys' next stop among a reply's actions has it by then, and the
    // actions stay shown as it moves from one to the next.
    if (change == ItemActiveFocusHasChanged)
        setVisualFocus(value.boolValue && m_focusFromKeyboard);
}

void LightButton::hoverEnterEvent(QHoverEvent *event)
{
    setHovered(true);
    event->accept();
}

void LightButton::hoverLeaveEvent(QHoverEvent *event)
{
    setHovered(false);
    event->accept();
}

void LightButton::mousePressEvent(QMouseEvent *event)
{
    // The mouse reason makes focusInEvent record that the focus didn't come from the keyboard, so
    // a click shows no ring.
    forceActiveFocus(Qt::MouseFocusReason);
    setDown(true);
    event->accept();
}

void LightButton::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging off the button lets it up and dragging back presses it again; a release outside
    // does nothing.
    setDown(contains(event->position()));
    event->accept();
}

void LightButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Read before setDown clears m_down, and the signal goes out last, when the button is already
    // up.
    const bool acts = m_down && contains(event->position());
    setDown(false);
    event->accept();
    if (acts)
        emit clicked();
}

void LightButton::mouseUngrabEvent()
{
    // Losing the grab, as when a surrounding Flickable takes over the drag, cancels the press
    // without a click.
    setDown(false);
}

void LightButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        // Space acts on release, as the mouse does, so the repeats of a held key are swallowed;
        // Return and Enter act on the press.
        if (!event->isAutoRepeat())
            setDown(true);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit clicked();
        return;
    default:
        event->ignore();
    }
}

void LightButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space || event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    event->accept();
    // If the button lost the focus while Space was held, it is no longer down and this release
    // doesn't click.
    if (m_down) {
        setDown(false);
        emit clicked();
    }
}

void LightButton::focusInEvent(QFocusEvent *event)
{
    QQuickItem::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Kept in a member because itemChange, which also sets the ring, isn't told the reason.
    m_focusFromKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    setVisualFocus(hasActiveFocus() && m_focusFromKeyboard);
}

void LightButton::focusOutEvent(QFocusEvent *event)
{
    QQuickItem::focusOutEvent(event);
    // The release of a held Space will go to the new focus item, so without this the button would
    // stay down.
    setDown(false);
}

void LightButton::setIcon(const QString &symbol, const QColor &color, qreal side)
{
    m_iconSymbol = symbol;
    m_iconColor = color;
    m_iconSide = side;
    chooseIconTexture();
}

void LightButton::chooseIconTexture()
{
    QQuickTextureFactory *icon = nullptr;
    // Rounded up to whole device pixels: a side of 15 at a ratio of 1.25 is 18.75, so 19. Without
    // a window there is no ratio, and so no icon.
    if (window() && !m_iconSymbol.isEmpty())
        icon = symbolIconTexture(m_iconSymbol, m_iconColor, int(std::ceil(m_iconSide * window()->effectiveDevicePixelRatio())));
    if (icon == m_icon)
        return;
    m_icon = icon;
    // Only a flag is set, as scene graph nodes may not be touched here; iconNode applies the
    // change.
    m_iconChanged = true;
    update();
}

QSGNode *LightButton::iconNode(QSGNode *node, const QRectF &rect)
{
    auto *image = static_cast<QSGImageNode *>(node);
    // With no icon the passed node is deleted, so a caller must go on with the returned pointer
    // and not the old one.
    if (!m_icon) {
        delete image;
        return nullptr;
    }
    if (!image) {
        image = window()->createImageNode();
        image->setFiltering(QSGTexture::Linear);
        // A new node has no texture yet, so it needs one even when the icon itself hasn't changed.
        m_iconChanged = true;
    }
    if (m_iconChanged) {
        // The window's scene graph keeps the texture, one for every button that shows this icon.
        image->setTexture(QQuickWindowPrivate::get(window())->context->textureForFactory(m_icon, window()));
        m_iconChanged = false;
    }
    const QPointF centre(width() / 2, height() / 2);
    // Scales about the button's centre, not the icon's: in a 100 by 40 button at 0.98, an icon of
    // 16 at (10, 12) moves to (10.8, 12.16) with side 15.68.
    image->setRect(QRectF(centre + (rect.topLeft() - centre) * m_contentScale, rect.size() * m_contentScale));
    return image;
}
