/*
 * Loads the QML of Qt's fallback dialog as a trial before a dialog is opened, so that a missing
 * module ends in a message. open() runs that check, publishes its result through setProblem(), and
 * only when the result is empty invokes the dialog and hands its parent window to FallbackDialog.
 */
#include "SystemDialogs.h"

#include "views/controls/FallbackDialog.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QWindow>

namespace {

// The QML of Qt's own dialog that stands in for `dialog` where the desktop offers none: the file Qt loads
// itself before showing it.
QUrl fallbackDialogQml(const QObject *dialog)
{
    const QString base = QStringLiteral("qrc:/qt-project.org/imports/QtQuick/Dialogs/quickimpl/qml/");
    // Matched by class name; whatever is not a folder dialog is checked as a file dialog.
    if (dialog->inherits("QQuickFolderDialog"))
        return QUrl(base + QStringLiteral("FolderDialog.qml"));
    return QUrl(base + QStringLiteral("FileDialog.qml"));
}

} // namespace

QString SystemDialogs::whyUnopenable(QObject *dialog)
{
    QQmlEngine *engine = qmlEngine(dialog);
    if (!engine)
        return QStringLiteral("The dialog is not part of a window.");
    // Built only to see whether it loads; no object is created from it.
    QQmlComponent fallback(engine, fallbackDialogQml(dialog));
    if (fallback.isReady())
        return {};
    const QList<QQmlError> errors = fallback.errors();
    const QString reason = errors.isEmpty() ? fallback.errorString() : errors.first().description();
    return QStringLiteral("This dialog could not be opened because part of the installation is missing (%1). "
                          "Nothing was changed. Install what is missing (scripts/setup does it) and try again.")
        .arg(reason.trimmed());
}

bool SystemDialogs::open(QObject *dialog)
{
    if (!dialog)
        return false;
    const QString problem = whyUnopenable(dialog);
    // Set even when empty, so that a dialog that can open clears the message of an earlier
    // failure.
    setProblem(problem);
    if (!problem.isEmpty())
        return false;
    QMetaObject::invokeMethod(dialog, "open");
    FallbackDialog::adoptShown(dialog->property("parentWindow").value<QWindow *>());
    return true;
}

void SystemDialogs::setProblem(const QString &problem)
{
    if (m_problem == problem)
        return;
    m_problem = problem;
    emit problemChanged();
}
