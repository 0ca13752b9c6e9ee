#pragma once

#include <QObject>
#include <QPointer>

class QQuickItem;
class QWindow;

// Qt's own save dialog (shown where the desktop offers none) reads its name field only once the field
// loses the focus, and disables Save while no file of the folder shown is selected: in a folder the user
// has just opened, a typed name or full path could never be saved. Watching a dialog's name field, this
// keeps Save enabled while the field holds text, so the press on Save, which takes the focus from the
// field, saves what was typed.
class FallbackSaveDialog : public QObject {
    Q_OBJECT
public:
    // Watches the name field of every save dialog of Qt's own shown in `window`, each once.
    static void takeTypedNames(QWindow *window);

private:
    FallbackSaveDialog(QQuickItem *nameField, QQuickItem *save);

private slots:
    void keepSaveEnabled();

private:
    QQuickItem *m_nameField;
    QPointer<QQuickItem> m_save;
};
