#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class ModalLayerStack;

// Makes an overlay (an item, or a popup) a modal layer of its window while `open` is true. The newest open
// layer has the keys: what is drawn beneath it is disabled (no key, click or wheel turn reaches it, and
// assistive technology reads it as unavailable), focus that falls out of every control goes back into it,
// Escape is handed to it whatever has the focus inside it, and when it goes the focus returns to the
// control that opened it. A choice made with the pointer leaves the keyboard where it was: when the pointer
// answered or dismissed it, and for a popup, picker or menu (`besideOpener`) the pointer opened however it
// is answered, the focus goes back to what had it before that press instead (in a chat, the message field).
class ModalLayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ModalLayer is an attached property")
    QML_ATTACHED(ModalLayer)

    Q_PROPERTY(bool open READ isOpen WRITE setOpen NOTIFY openChanged)
    // What the layer lies over when that is part of the window only (a sheet over one screen); the whole
    // window when unset.
    Q_PROPERTY(QQuickItem *covers READ covers WRITE setCovers NOTIFY coversChanged)
    // Whether the layer is a popup, picker or menu shown beside the control that opened it, rather than a
    // dialog or a sheet.
    Q_PROPERTY(bool besideOpener READ isBesideOpener WRITE setBesideOpener NOTIFY besideOpenerChanged)

public:
    explicit ModalLayer(QObject *target);
    ~ModalLayer() override;

    static ModalLayer *qmlAttachedProperties(QObject *target);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    QQuickItem *covers() const { return m_covers; }
    void setCovers(QQuickItem *covers);
    bool isBesideOpener() const { return m_besideOpener; }
    void setBesideOpener(bool besideOpener);

    // The item the layer draws: the item it is attached to, or a popup's own item.
    QQuickItem *item() const;

signals:
    void openChanged();
    void coversChanged();
    void besideOpenerChanged();
    // Escape was pressed while this was the newest layer of its window.
    void escapePressed();

private:
    // Joins the stack of the window the layer is shown in, once it is in one.
    void join();
    void leave();

    QObject *m_target;
    bool m_open = false;
    QPointer<QQuickItem> m_covers;
    bool m_besideOpener = false;
    QPointer<ModalLayerStack> m_stack;
    QMetaObject::Connection m_waitingForWindow;
};
