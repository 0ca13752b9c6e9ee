#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Every file and folder dialog opens through here: `SystemDialogs.open(dialog)` shows a QtQuick.Dialogs
// FileDialog or FolderDialog when Qt can build it, and otherwise leaves it closed and sets `problem` to why,
// for the window to tell. Qt builds its own (non-native) dialog from QML wherever the desktop offers none,
// and opening one whose QML failed to load would end the program; one that opens is made modal, as every
// other dialog of the window (FallbackDialog).
class SystemDialogs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    using QObject::QObject;

    // Whether `dialog` opened.
    Q_INVOKABLE bool open(QObject *dialog);
    Q_INVOKABLE void dismissProblem() { setProblem({}); }

    QString problem() const { return m_problem; }

    // Why `dialog` cannot be shown, or empty when it can.
    static QString whyUnopenable(QObject *dialog);

signals:
    void problemChanged();

private:
    void setProblem(const QString &problem);

    QString m_problem;
};
