/*
 * Turns a JSON body into a manifest, giving up at the first check that fails, so a caller gets a
 * fully checked manifest or nothing.
 */
#include "update/UpdateManifest.h"

#include <QJsonDocument>
#include <QJsonObject>

std::optional<UpdateManifest> UpdateManifest::decode(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue version = object.value(QStringLiteral("latestVersion"));
    const QJsonValue address = object.value(QStringLiteral("downloadURL"));
    const QJsonValue notes = object.value(QStringLiteral("releaseNotes"));
    // A missing `releaseNotes` and an explicit null both pass and leave the notes unset, while a
    // number or an object there rejects the whole manifest.
    if (!version.isString() || !address.isString() || !(notes.isString() || notes.isNull() || notes.isUndefined()))
        return std::nullopt;
    const QUrl url(address.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    UpdateManifest manifest{version.toString(), url, std::nullopt};
    if (notes.isString())
        manifest.releaseNotes = notes.toString();
    return manifest;
}
