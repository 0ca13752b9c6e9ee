#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickTextureFactory;
class QVariantAnimation;

// A button drawn in C++, for the small buttons a chat makes by the hundred as it scrolls (a reply's actions,
// a code block's copy button): a click, Space, Return or Enter acts; a press shrinks its content slightly;
// focus that came from the keyboard rings it; the pointer resting on it shows its `toolTip`. Screen readers
// read it as a button named by `text`, described by `toolTip`, that they can press. The ring and the tooltip
// are made only while they show. What the button shows is its subclass's.
class LightButton : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString toolTip READ toolTip WRITE setToolTip NOTIFY toolTipChanged)
    // Screen readers hear it as checked (a rating given).
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool down READ down NOTIFY downChanged)
    // It has the keyboard focus, and the focus came from the keyboard.
    Q_PROPERTY(bool visualFocus READ visualFocus NOTIFY visualFocusChanged)

public:
    QString text() const { return m_text; }
    void setText(const QString &text);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &toolTip);
    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    bool hovered() const { return m_hovered; }
    bool down() const { return m_down; }
    bool visualFocus() const { return m_visualFocus; }

signals:
    void textChanged();
    void toolTipChanged();
    void checkedChanged();
    void hoveredChanged();
    void downChanged();
    void visualFocusChanged();
    void clicked();

protected:
    // The focus ring's corner radius; a capsule's (half the height) when it is negative.
    explicit LightButton(qreal focusRingRadius, QQuickItem *parent);

    // How far the content is shrunk about the button's centre: 1 at rest, slightly less while pressed. The
    // button is drawn again as it changes.
    qreal contentScale() const { return m_contentScale; }
    virtual void contentScaleChanged() { update(); }
    // The icon the button draws: the symbol table's `symbol` in `color`, `side` wide, kept at the window's
    // pixel density. None for an empty symbol.
    void setIcon(const QString &symbol, const QColor &color, qreal side);
    // `node` (made when there is none) drawing the icon in `rect`, shrunk with the content; none without an
    // icon. For the subclass's updatePaintNode.
    QSGNode *iconNode(QSGNode *node, const QRectF &rect);

    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void tellScreenReaders();
    // The icon's texture, at the window's pixel density.
    void chooseIconTexture();
    void setHovered(bool hovered);
    void setDown(bool down);
    void setVisualFocus(bool visualFocus);
    void showToolTip();
    void showFocusRing();
    // A part drawn from its QML file, in this button's context.
    QObject *make(const QString &file, const QVariantMap &properties);

    const qreal m_focusRingRadius;
    // The engine has made the button: what screen readers hear can be set up.
    bool m_made = false;
    QString m_text;
    QString m_toolTip;
    bool m_checked = false;
    bool m_hovered = false;
    bool m_down = false;
    bool m_visualFocus = false;
    bool m_focusFromKeyboard = false;
    qreal m_contentScale = 1;
    QVariantAnimation *m_pressFeedback = nullptr;
    QPointer<QObject> m_toolTipShown;
    QPointer<QQuickItem> m_focusRing;
    QString m_iconSymbol;
    QColor m_iconColor;
    qreal m_iconSide = 0;
    QQuickTextureFactory *m_icon = nullptr;
    bool m_iconChanged = false;
};
