#include "views/chat/reply/ActionIcon.h"

#include "views/chat/SharedComponent.h"
#include "views/controls/AccessibleAttached.h"
#include "views/controls/SymbolIconTexture.h"
#include "views/controls/Theme.h"

#include <QEasingCurve>
#include <QQmlComponent>
#include <QQmlContext>
#include <QSGImageNode>
#include <QVariantAnimation>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuick/private/qsgcontext_p.h>
#include <cmath>

namespace {

constexpr qreal side = 28;
constexpr qreal iconSide = 15;
constexpr qreal cornerRadius = 7;
constexpr qreal pressedScale = 0.98;
constexpr int pressFeedbackMs = 120;

} // namespace

ActionIcon::ActionIcon(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setImplicitSize(side, side);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(true);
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

void ActionIcon::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    tellScreenReaders();
    emit textChanged();
}

void ActionIcon::setToolTip(const QString &toolTip)
{
    if (m_toolTip == toolTip)
        return;
    m_toolTip = toolTip;
    tellScreenReaders();
    showToolTip();
    emit toolTipChanged();
}

void ActionIcon::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    tellScreenReaders();
    emit checkedChanged();
}

void ActionIcon::componentComplete()
{
    QQuickItem::componentComplete();
    // Made once the engine has made the button: made earlier, it would not be found again.
    auto *reading = accessibleAttached(this);
    reading->setRole(QAccessible::Button);
    connect(reading, &QQuickAccessibleAttached::pressAction, this, &ActionIcon::clicked);
    tellScreenReaders();
}

void ActionIcon::tellScreenReaders()
{
    if (!isComponentComplete())
        return;
    auto *reading = accessibleAttached(this);
    reading->setName(m_text);
    reading->setDescription(m_toolTip);
    reading->set_checked(m_checked);
}

void ActionIcon::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    showHoverFill();
    showToolTip();
    emit hoveredChanged();
}

void ActionIcon::setDown(bool down)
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
            m_iconScale = scale.toReal();
            update();
        });
    }
    m_pressFeedback->stop();
    m_pressFeedback->setStartValue(m_iconScale);
    m_pressFeedback->setEndValue(down ? pressedScale : 1.0);
    m_pressFeedback->start();
    emit downChanged();
}

void ActionIcon::setVisualFocus(bool visualFocus)
{
    if (m_visualFocus == visualFocus)
        return;
    m_visualFocus = visualFocus;
    showFocusRing();
    emit visualFocusChanged();
}

void ActionIcon::chooseIcon()
{
    QQuickTextureFactory *icon = nullptr;
    if (window() && !m_systemName.isEmpty())
        icon = symbolIconTexture(m_systemName, Theme::shared().colors()->textSecondary(),
                                 int(std::ceil(iconSide * window()->effectiveDevicePixelRatio())));
    if (icon == m_icon)
        return;
    m_icon = icon;
    m_iconChanged = true;
    update();
}

void ActionIcon::showHoverFill()
{
    if (!m_hoverFill && !m_hovered)
        return;
    if (!m_hoverFill) {
        m_hoverFill = new QQuickRectangle(this);
        m_hoverFill->setZ(-1); // beneath the icon, which the button draws itself
        m_hoverFill->setRadius(cornerRadius);
        m_hoverFill->setColor(Theme::shared().colors()->backgroundHover());
    }
    m_hoverFill->setSize(size());
    m_hoverFill->setVisible(m_hovered);
}

void ActionIcon::showToolTip()
{
    const bool wanted = m_hovered && !m_toolTip.isEmpty();
    if (!wanted) {
        if (m_toolTipShown)
            m_toolTipShown->deleteLater();
        m_toolTipShown.clear();
    } else if (m_toolTipShown) {
        m_toolTipShown->setProperty("text", m_toolTip);
    } else {
        m_toolTipShown = make(QStringLiteral("qrc:/qt/qml/Ovri/controls/OvriToolTip.qml"),
                              {{"parent", QVariant::fromValue<QQuickItem *>(this)}, {"text", m_toolTip}, {"visible", true}});
    }
}

void ActionIcon::showFocusRing()
{
    if (!m_visualFocus) {
        delete m_focusRing;
    } else if (!m_focusRing) {
        m_focusRing = qobject_cast<QQuickItem *>(make(QStringLiteral("qrc:/qt/qml/Ovri/controls/FocusRing.qml"),
                                                      {{"parent", QVariant::fromValue<QQuickItem *>(this)},
                                                       {"shown", true},
                                                       {"cornerRadius", cornerRadius}}));
    }
}

QObject *ActionIcon::make(const QString &file, const QVariantMap &properties)
{
    QQmlContext *context = qmlContext(this);
    if (!context || !context->engine())
        return nullptr;
    QQmlComponent *component = sharedComponent(*context->engine(), file);
    QObject *made = component->createWithInitialProperties(properties, context);
    if (!made) {
        qWarning("ActionIcon: %s", qPrintable(component->errorString()));
        return nullptr;
    }
    made->setParent(this);
    return made;
}

void ActionIcon::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        chooseIcon();
    if (change == ItemVisibleHasChanged && !value.boolValue)
        setHovered(false);
    // Told once the focus has moved on: the keys' next stop among a reply's actions has it by then, and the
    // actions stay shown as it moves from one to the next.
    if (change == ItemActiveFocusHasChanged)
        setVisualFocus(value.boolValue && m_focusFromKeyboard);
}

QSGNode *ActionIcon::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    auto *image = static_cast<QSGImageNode *>(node);
    if (!m_icon) {
        delete image;
        return nullptr;
    }
    if (!image) {
        image = window()->createImageNode();
        image->setFiltering(QSGTexture::Linear);
        m_iconChanged = true;
    }
    if (m_iconChanged) {
        // The window's scene graph keeps the texture, one for every button that shows this icon.
        image->setTexture(QQuickWindowPrivate::get(window())->context->textureForFactory(m_icon, window()));
        m_iconChanged = false;
    }
    // Centred on whole pixels, shrunk about its centre while pressed.
    const QPointF corner(std::floor((width() - iconSide) / 2), std::floor((height() - iconSide) / 2));
    const qreal shown = iconSide * m_iconScale;
    image->setRect(QRectF(corner + QPointF(iconSide - shown, iconSide - shown) / 2, QSizeF(shown, shown)));
    return image;
}

void ActionIcon::hoverEnterEvent(QHoverEvent *event)
{
    setHovered(true);
    event->accept();
}

void ActionIcon::hoverLeaveEvent(QHoverEvent *event)
{
    setHovered(false);
    event->accept();
}

void ActionIcon::mousePressEvent(QMouseEvent *event)
{
    forceActiveFocus(Qt::MouseFocusReason);
    setDown(true);
    event->accept();
}

void ActionIcon::mouseMoveEvent(QMouseEvent *event)
{
    setDown(contains(event->position()));
    event->accept();
}

void ActionIcon::mouseReleaseEvent(QMouseEvent *event)
{
    const bool acts = m_down && contains(event->position());
    setDown(false);
    event->accept();
    if (acts)
        emit clicked();
}

void ActionIcon::mouseUngrabEvent()
{
    setDown(false);
}

void ActionIcon::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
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

void ActionIcon::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space || event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_down) {
        setDown(false);
        emit clicked();
    }
}

void ActionIcon::focusInEvent(QFocusEvent *event)
{
    QQuickItem::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    m_focusFromKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    setVisualFocus(hasActiveFocus() && m_focusFromKeyboard);
}

void ActionIcon::focusOutEvent(QFocusEvent *event)
{
    QQuickItem::focusOutEvent(event);
    setDown(false);
}
