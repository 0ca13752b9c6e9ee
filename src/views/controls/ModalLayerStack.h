#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class ModalLayer;
class QQuickWindow;

// The modal layers open in one window, oldest first; the newest has the keys (ModalLayer says what that
// means). One per window, made when its first layer opens.
class ModalLayerStack : public QObject {
    Q_OBJECT
public:
    static ModalLayerStack *of(QQuickWindow *window);

    void push(ModalLayer *layer);
    void remove(ModalLayer *layer);

    // Whether `item` lies beneath the newest modal layer of its window.
    static bool liesBeneathNewestLayer(const QQuickItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ModalLayerStack(QQuickWindow *window);

    struct Entry {
        QPointer<ModalLayer> layer;
        QPointer<QQuickItem> item;
        // The control that had the focus when the layer came.
        QPointer<QQuickItem> opener;
        // What had the focus before the press of the pointer that opened the layer (the opener when the
        // keys opened it): a layer answered or dismissed with the pointer gives the focus back there.
        QPointer<QQuickItem> before;
    };

    const Entry *top() const;
    // Enables what the previous newest layer disabled, then disables what lies beneath the newest one.
    void blockBeneathTop();
    void hideToolTipsBeneath();
    // What a layer that went leaves to do once the event that closed it is delivered.
    void settle();
    void focusChanged();
    // Gives the newest layer the focus when no control has it.
    void catchLostFocus();
    void returnFocusTo(QQuickItem *opener);

    QQuickWindow *m_window;
    QList<Entry> m_entries;
    // What lies beneath the newest layer, and which of it the stack disabled.
    QList<QPointer<QQuickItem>> m_beneath;
    QList<QPointer<QQuickItem>> m_disabled;
    // The items that had the focus last, oldest first.
    QList<QPointer<QQuickItem>> m_recentFocus;
    // A layer went and settle() has yet to run; when the newest went, where the focus returns.
    bool m_settleDue = false;
    bool m_focusReturnDue = false;
    QPointer<QQuickItem> m_focusReturn;
};
