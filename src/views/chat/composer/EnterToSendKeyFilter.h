#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Turns Return and the keypad's Enter in a text editor into a send request. Shift with either key leaves
// the editor to insert a line break; other modifiers still send. While an input method is composing, the
// key belongs to the composition: it is committed into the text and nothing is sent.
class EnterToSendKeyFilter : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The editor whose keys are watched: a TextEdit or TextInput.
    Q_PROPERTY(QQuickItem *editor READ editor WRITE setEditor NOTIFY editorChanged)

public:
    using QObject::QObject;

    QQuickItem *editor() const { return m_editor; }
    void setEditor(QQuickItem *editor);

signals:
    void editorChanged();
    void sendRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Ends the editor's composition with its pre-edit text committed.
    void commitComposition();

    QPointer<QQuickItem> m_editor;
};
