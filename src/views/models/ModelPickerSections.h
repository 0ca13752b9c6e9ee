#pragma once

#include "core/APIModel.h"
#include "providers/CustomProviderConfig.h"
#include "providers/ModelProviderKey.h"
#include "providers/ProviderBrand.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

// One provider section of the model picker: the Tavo service or one custom provider.
struct ProviderGroup {
    QString id; // "tavo", or "custom:" and the provider's UUID
    ModelProviderKey key = ModelProviderKey::tavo();
    QString settingsSelectionId; // "tavo", or "custom-provider:" and the provider's UUID
    ProviderBrand brand = ProviderBrand::tavo;
    QString title;
    bool isEnabled = true;
    QList<APIModel> models; // those that pass the search, in name order
    std::optional<QString> customLogoFileName;
};

// What the picker's sections are worked out from, read from the stores at each build.
struct ModelPickerInputs {
    QList<APIModel> allChatCapableModels;
    QList<APIModel> chatModels;
    QList<APIModel> availableModels; // the Tavo service's list, hidden models included
    QList<CustomProviderConfig> customProviders; // in store order
    QSet<QString> favoriteIDs;
    QSet<QString> disabledProviderIDs;
    std::function<std::optional<ModelProviderKey>(const QString &modelId)> providerKey;
    std::function<bool(const QString &modelId)> isLocal;
};

// The sections of the model picker for one search text. Nothing is cached: each build reads its inputs.
struct ModelPickerSections {
    QList<APIModel> favoriteModels;
    QList<APIModel> localModels;
    QList<ProviderGroup> providerGroups;

    static ModelPickerSections build(const ModelPickerInputs &inputs, const QString &searchText);

    // The search text trimmed and lower-cased; empty means no search.
    static QString query(const QString &searchText);
    // The model's name, or its id when it has none or an empty one.
    static QString sortName(const APIModel &model);
};
