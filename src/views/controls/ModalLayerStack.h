#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class ModalLayer;
class QQuickWindow;

// Where the keys of one window are. It holds the modal layers open in the window, oldest first; the newest
// has the keys (ModalLayer says what that means). While the window is active a control holds the keys: when
// a layer goes they return as ModalLayer says, and where that control is gone, or when the control that had
// them is removed, hidden, disabled or scrolled away with no layer open, they go home (KeysHome). One per
// window, made as the window first becomes active or when its first layer opens.
class ModalLayerStack : public QObject {
    Q_OBJECT
public:
    static ModalLayerStack *of(QQuickWindow *window);
    // Makes the stack of every window of the application as it first becomes active; done as the application
    // starts.
    static void watchEveryWindow();

    void push(ModalLayer *layer);
    void remove(ModalLayer *layer);

    // Whether `item` lies beneath the newest modal layer of its window.
    static bool liesBeneathNewestLayer(const QQuickItem *item);

signals:
    // A layer went; the keys return once the event that closed it is delivered.
    void layerClosed();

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
        // The layers that hold the opener and what was before, when they lie in one: a layer may go
        // before what it shows does.
        QPointer<ModalLayer> openerIn;
        QPointer<ModalLayer> beforeIn;
    };

    const Entry *top() const;
    // The open layer that shows `item`, nullptr when none does.
    ModalLayer *layerHolding(const QQuickItem *item) const;
    // Enables what the previous newest layer disabled, then disables what lies beneath the newest one.
    void blockBeneathTop();
    void hideToolTipsBeneath();
    // What a layer that went leaves to do once the event that closed it is delivered.
    void settle();
    void focusChanged();
    // Gives the newest layer the focus when no control has it; with no layer open, sends the keys home when
    // the control that had them went.
    void catchLostFocus();
    void returnFocusTo(QQuickItem *opener);
    void sendKeysHome();
    // Whether the control that had the keys before the present focus is gone, hidden or disabled.
    bool lostItsControl() const;

    QQuickWindow *m_window;
    QList<Entry> m_entries;
    // What lies beneath the newest layer, and which of it the stack disabled.
    QList<QPointer<QQuickItem>> m_beneath;
    QList<QPointer<QQuickItem>> m_disabled;
    // The items that had the focus last, oldest first.
    QList<QPointer<QQuickItem>> m_recentFocus;
    // The item with the focus, watched for going out of sight.
    QPointer<QQuickItem> m_watchedFocus;
    // The control that had the keys last, and whether one ever had them.
    QPointer<QQuickItem> m_lastControl;
    bool m_keysWereHeld = false;
    // A layer went and settle() has yet to run; when the newest went, where the focus returns.
    bool m_settleDue = false;
    bool m_focusReturnDue = false;
    QPointer<QQuickItem> m_focusReturn;
};
