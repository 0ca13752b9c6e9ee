#pragma once

#include "core/JsonFields.h"
#include "images/ImageWireFormat.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

// One image connection the user added: an OpenAI-style images API or an Automatic1111 server. Its key
// lives in the credential store under imageProviderKeyAccount(id), never in this record.
struct ImageProviderConfig {
    QUuid id = QUuid::createUuid();
    QString displayName;
    QString baseURL; // as entered; the back ends append their paths
    ImageWireFormat format = ImageWireFormat::openAICompatible;
    QStringList modelIDs; // as entered: entries may carry whitespace or be blank
    QDateTime createdAt = QDateTime::currentDateTimeUtc();

    // The model ids trimmed, blank entries dropped, order and duplicates kept.
    QStringList trimmedModelIDs() const;

    bool operator==(const ImageProviderConfig &) const = default;
};

// The credential-store account of a connection's key: "image-provider-" + upper-case UUID.
QString imageProviderKeyAccount(const QUuid &id);

QJsonObject toJson(const ImageProviderConfig &config, DateForm form = DateForm::SecondsSince2001);
// Throws DecodeError naming the first key that is missing or of the wrong type, or a format it does not know.
template <>
ImageProviderConfig fromJson<ImageProviderConfig>(const QJsonObject &object, DateForm form);
