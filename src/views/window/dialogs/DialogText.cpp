/*
 * Stateless text rules for the dialogs: the create and rename checks both build on the same
 * trimming, while escaping and argument formatting prepare text for display.
 */
#include "views/window/dialogs/DialogText.h"

#include <QJsonDocument>
#include <QJsonParseError>

QString DialogText::trimmed(const QString &text)
{
    return text.trimmed();
}

bool DialogText::canCreate(const QString &text)
{
    return !trimmed(text).isEmpty();
}

bool DialogText::canRename(const QString &text, const QString &storedName)
{
    // With "Notes" stored, " Notes " is refused because it trims to the same name, while "notes"
    // is accepted.
    const QString name = trimmed(text);
    return !name.isEmpty() && name != storedName;
}

QString DialogText::escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString DialogText::prettyArguments(const QString &argumentsJSON)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(argumentsJSON.toUtf8(), &error);
    // Objects keep their keys sorted, so writing one back sorts them at every level.
    if (error.error == QJsonParseError::NoError && (document.isObject() || document.isArray()))
        return QString::fromUtf8(document.toJson(QJsonDocument::Indented)).trimmed();
    // Also reached by valid JSON scalars such as 42, and by text of blanks only, which is not
    // empty.
    if (!argumentsJSON.isEmpty())
        return argumentsJSON;
    return QStringLiteral("(no arguments)");
}
