#pragma once

#include <QObject>
#include <QPointer>

class QQuickItem;

// Qt's own save dialog (shown where the desktop offers none) reads its name field only once the field
// loses the focus or takes Return, and disables Save while no file of the folder shown is selected: in a
// folder the user has just opened, a typed name or full path could never be saved. Watching a dialog's
// name field, this keeps Save enabled while the field holds text, so a press on Save, or Return in the
// field, saves what was typed.
class FallbackSaveDialog : public QObject {
    Q_OBJECT
public:
    // Lives as long as `nameField`.
    FallbackSaveDialog(QQuickItem *nameField, QQuickItem *save);

private slots:
    void keepSaveEnabled();

private:
    QQuickItem *m_nameField;
    QPointer<QQuickItem> m_save;
};
