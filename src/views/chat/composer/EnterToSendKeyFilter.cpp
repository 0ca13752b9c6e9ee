#include "EnterToSendKeyFilter.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {
bool isComposing(const QQuickItem *editor)
{
    return editor->property("inputMethodComposing").toBool();
}
} // namespace

void EnterToSendKeyFilter::setEditor(QQuickItem *editor)
{
    if (m_editor == editor)
        return;
    if (m_editor)
        m_editor->removeEventFilter(this);
    m_editor = editor;
    if (editor)
        editor->installEventFilter(this);
    emit editorChanged();
}

bool EnterToSendKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (isComposing(m_editor)) {
        commitComposition();
        return true;
    }
    if (key->modifiers() & Qt::ShiftModifier)
        return false; // the editor inserts the line break
    emit sendRequested();
    return true;
}

void EnterToSendKeyFilter::commitComposition()
{
    // The input method commits what it composes; one that does not answer (or no input method at all)
    // gets its pre-edit text committed here, so nothing typed is lost.
    QGuiApplication::inputMethod()->commit();
    if (!m_editor || !isComposing(m_editor))
        return;
    QInputMethodEvent commit;
    commit.setCommitString(m_editor->property("preeditText").toString());
    QCoreApplication::sendEvent(m_editor, &commit);
}
