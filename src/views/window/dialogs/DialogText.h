#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the dialogs decide about text: whether typed text may be submitted, the text they hand on, and the
// arguments of a tool call as the confirmation shows them.
class DialogText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // White space and line breaks removed at both ends.
    Q_INVOKABLE static QString trimmed(const QString &text);
    // A name may be created when something is left after trimming.
    Q_INVOKABLE static bool canCreate(const QString &text);
    // A rename needs text left after trimming that differs from the stored name exactly (case counts; the
    // stored name is compared as stored).
    Q_INVOKABLE static bool canRename(const QString &text, const QString &storedName);
    // Text as it reads inside styled text: markup characters escaped.
    Q_INVOKABLE static QString escaped(const QString &text);
    // JSON arguments pretty-printed with sorted keys; text that is not a JSON object or array as received;
    // "(no arguments)" for an empty text.
    Q_INVOKABLE static QString prettyArguments(const QString &argumentsJSON);
};
