/*
 * Works out the name and the brand afresh at each read and stores only the id and name it was
 * given. One changed() signal serves all the properties, so a new id, a new name or an edited
 * nickname makes bindings read them again.
 */
#include "views/chat/reply/ModelAttribution.h"

#include "providers/ModelCatalog.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/ProviderBrand.h"
#include "providers/TavoSupportedModels.h"

ModelAttribution::ModelAttribution(QObject *parent)
    : QObject(parent)
{
    connect(&ModelPreferencesStore::shared(), &ModelPreferencesStore::nicknamesChanged, this, &ModelAttribution::changed);
}

void ModelAttribution::setModelId(const QString &modelId)
{
    if (m_modelId == modelId)
        return;
    m_modelId = modelId;
    emit changed();
}

void ModelAttribution::setModelName(const QString &modelName)
{
    if (m_modelName == modelName)
        return;
    m_modelName = modelName;
    emit changed();
}

QString ModelAttribution::name() const
{
    // Without an id the name stays empty, even if a model name has been set.
    if (m_modelId.isEmpty())
        return {};
    if (const auto nickname = ModelPreferencesStore::shared().nickname(m_modelId))
        return *nickname;
    // An empty model name is passed on as no name at all, not as an empty one to display.
    return TavoSupportedModels::defaultDisplayName(m_modelId, m_modelName.isEmpty() ? std::nullopt
                                                                                    : std::optional(m_modelName));
}

QString ModelAttribution::brand() const
{
    return m_modelId.isEmpty() ? QString() : rawValue(ModelCatalog::brand(m_modelId));
}
