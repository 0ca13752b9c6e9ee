#pragma once

#include <QObject>
#include <QPointer>

class ModalLayer;
class QQuickItem;
class QWindow;

// Qt's own file and folder dialogs (shown where the desktop offers none) are, as Qt builds them, popups
// that let a click through to what lies behind and close on it, leave the keys where they were, and take
// Return nowhere (their buttons act on Space alone). Each one a window shows is made to behave as every
// other dialog of the window: a modal layer that has the keys while it is open and that nothing behind
// takes a click from; Escape cancels it; Return on one of its buttons presses that button, and Return in a
// save dialog's name field saves what was typed (FallbackSaveDialog keeps Save pressable for it).
class FallbackDialog : public QObject {
    Q_OBJECT
public:
    // Adopts every dialog of Qt's own shown in `window`, each once.
    static void adoptShown(QWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FallbackDialog(QObject *dialog, QQuickItem *shown);

    // Returns whether the key was taken.
    bool returnPressed();

private slots:
    // While the dialog is open it is the window's newest modal layer, and has the keys.
    void followVisibility();

private:
    QObject *m_dialog;
    ModalLayer *m_layer;
    QPointer<QQuickItem> m_shown;
    QPointer<QQuickItem> m_buttonBox;
    QPointer<QQuickItem> m_accept;
    QPointer<QQuickItem> m_nameField;
};
