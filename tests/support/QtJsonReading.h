#pragma once

#include "core/InPlaceJson.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// What Qt's parser makes of `bytes`, each text read exactly: the document's object or array, undefined when it reads none. With
// `replaceInvalidUtf8`, bytes that are not UTF-8 are read once more as replacement characters, as the
// in-place reader promises to read them in that mode.
inline QJsonValue qtJsonRoot(const QByteArray &bytes, bool replaceInvalidUtf8)
{
    QJsonParseError error;
    QJsonDocument document = qtJsonDocument(bytes, &error);
    if (error.error == QJsonParseError::IllegalUTF8String && replaceInvalidUtf8)
        document = qtJsonDocument(QString::fromUtf8(bytes).toUtf8());
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue(QJsonValue::Undefined);
}
