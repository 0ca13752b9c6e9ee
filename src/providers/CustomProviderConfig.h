#pragma once

#include "core/JsonFields.h"
#include "providers/APIRequestFormat.h"
#include "providers/ProviderBrand.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// One custom provider connection the user added with their own key. The key itself lives in the
// credential store under customProviderKeyAccount(id), never in this record.
struct CustomProviderConfig {
    QUuid id;
    ProviderBrand brand = ProviderBrand::openAI;
    QString baseURL; // as typed; the clients append their paths
    APIRequestFormat format = APIRequestFormat::openAICompatible;
    QStringList modelIDs; // as entered: entries may carry whitespace or be blank
    QDateTime createdAt;
    std::optional<QString> customName;
    std::optional<QString> customLogoFileName; // inside the provider-logo folder

    // The model ids trimmed, blank entries dropped, order and duplicates kept.
    QStringList trimmedModelIDs() const;
    // The trimmed custom name when it is not blank, else the brand's company name.
    QString displayName() const;

    bool operator==(const CustomProviderConfig &) const = default;
};

// The credential-store account of a connection's key: "custom-provider-" + upper-case UUID.
QString customProviderKeyAccount(const QUuid &id);

QJsonObject toJson(const CustomProviderConfig &config, DateForm form = DateForm::SecondsSince2001);
// Throws DecodeError naming the first key that is missing, of the wrong type or out of range.
template <>
CustomProviderConfig fromJson<CustomProviderConfig>(const QJsonObject &object, DateForm form);
