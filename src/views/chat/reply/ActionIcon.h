#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickRectangle;
class QQuickTextureFactory;
class QVariantAnimation;

// One small square icon button under a reply, with its help text as tooltip: the pointer's hover fills it
// faintly, a press shrinks its icon slightly, a click, Space, Return or Enter acts, and focus that came from
// the keyboard rings it. Screen readers read it as a button named by `text`, described by `toolTip`.
//
// Every reply carries four of these, and a chat makes replies by the hundred as it scrolls, so the button
// draws its icon itself and makes its fill, its focus ring and its tooltip only while they show.
class ActionIcon : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The symbol table's icon it shows.
    Q_PROPERTY(QString systemName READ systemName WRITE setSystemName NOTIFY systemNameChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString toolTip READ toolTip WRITE setToolTip NOTIFY toolTipChanged)
    // Screen readers hear it as checked (a rating given).
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool down READ down NOTIFY downChanged)
    // It has the keyboard focus, and the focus came from the keyboard.
    Q_PROPERTY(bool visualFocus READ visualFocus NOTIFY visualFocusChanged)

public:
    explicit ActionIcon(QQuickItem *parent = nullptr);

    QString systemName() const { return m_systemName; }
    void setSystemName(const QString &systemName);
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
    void systemNameChanged();
    void textChanged();
    void toolTipChanged();
    void checkedChanged();
    void hoveredChanged();
    void downChanged();
    void visualFocusChanged();
    void clicked();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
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
    void setHovered(bool hovered);
    void setDown(bool down);
    void setVisualFocus(bool visualFocus);
    // The icon's texture for the symbol, the theme's colour and the window's pixel density.
    void chooseIcon();
    void showHoverFill();
    void showToolTip();
    void showFocusRing();
    // A part drawn from its QML file, in this button's context.
    QObject *make(const QString &file, const QVariantMap &properties);

    QString m_systemName;
    QString m_text;
    QString m_toolTip;
    bool m_checked = false;
    bool m_hovered = false;
    bool m_down = false;
    bool m_visualFocus = false;
    bool m_focusFromKeyboard = false;

    QQuickTextureFactory *m_icon = nullptr;
    bool m_iconChanged = false;
    qreal m_iconScale = 1;
    QVariantAnimation *m_pressFeedback = nullptr;
    QQuickRectangle *m_hoverFill = nullptr;
    QPointer<QObject> m_toolTipShown;
    QPointer<QQuickItem> m_focusRing;
};
