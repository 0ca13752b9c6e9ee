/*
 * Lists the Tavo chat models for the compare menus and gives the header name and brand of a single
 * id. Each call builds its answer afresh from the chat view model and the preferences. A change in
 * the model lists or the nicknames is passed on as the changed signal, on which bindings read
 * again.
 */
#include "views/models/CompareModelNames.h"

#include "app/ChatViewModel.h"
#include "providers/ModelCatalog.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/TavoSupportedModels.h"

CompareModelNames::CompareModelNames(QObject *parent)
    : CompareModelNames(ChatViewModel::shared(), ModelSources::shared(), parent)
{
}

CompareModelNames::CompareModelNames(ChatViewModel &chat, ModelSources sources, QObject *parent)
    : QObject(parent), m_chat(chat), m_sources(sources)
{
    connect(&m_chat, &ChatViewModel::modelListsChanged, this, &CompareModelNames::changed);
    connect(&m_sources.preferences, &ModelPreferencesStore::nicknamesChanged, this, &CompareModelNames::changed);
}

QVariantList CompareModelNames::availableModels() const
{
    return addableModels({});
}

QVariantList CompareModelNames::addableModels(const QStringList &slotModelIds) const
{
    QVariantList models;
    for (const APIModel &model : m_chat.tavoOnlyChatModels()) {
        // Skipping keeps the remaining models in the chat view model's order.
        if (slotModelIds.contains(model.id))
            continue;
        const QString name = m_sources.preferences.nickname(model.id)
                                 .value_or(TavoSupportedModels::defaultDisplayName(model.id, model.name));
        models.append(QVariantMap{{QStringLiteral("id"), model.id}, {QStringLiteral("name"), name}});
    }
    return models;
}

QString CompareModelNames::headerName(const QString &modelId) const
{
    // Only the id is known here, so no service name is passed on.
    return m_sources.preferences.nickname(modelId).value_or(TavoSupportedModels::defaultDisplayName(modelId, std::nullopt));
}

QString CompareModelNames::brand(const QString &modelId) const
{
    return rawValue(ModelCatalog::brand(modelId));
}
