#pragma once

#include "providers/CustomProviderConfig.h"

#include <QDateTime>
#include <QUuid>

// A fresh custom provider connection with a made-up base address, for tests of the store and the model lists.
inline CustomProviderConfig customProviderConnection(ProviderBrand brand, APIRequestFormat format, QStringList modelIDs)
{
    CustomProviderConfig config;
    config.id = QUuid::createUuid();
    config.brand = brand;
    config.baseURL = QStringLiteral("https://api.example.test/v1");
    config.format = format;
    config.modelIDs = std::move(modelIDs);
    config.createdAt = QDateTime::currentDateTimeUtc();
    return config;
}
