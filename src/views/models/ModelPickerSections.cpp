/*
 * Sorts the known models into the picker's favorites, local models and provider groups for one
 * search text. build() makes a single pass over the chat-capable models, putting each match either
 * with the local models or into a bucket for its provider key. The groups are then made from the
 * buckets, Tavo first and the custom providers after it. The text form of the provider key ties
 * the steps together: it names the bucket, is the group's id and is looked up among the disabled
 * ids.
 */
#include "views/models/ModelPickerSections.h"

#include "core/JsonFields.h"
#include "providers/ModelCatalog.h"

#include <QCollator>
#include <QHash>
#include <algorithm>

namespace {

QCollator caseInsensitiveCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Stable sort of `models` by the collated text `textOf` gives; sort keys are made once per model.
template <typename TextOf>
void sortByText(QList<APIModel> &models, TextOf textOf)
{
    if (models.size() < 2)
        return;
    // Made on first use and kept for later sorts.
    static const QCollator collator = caseInsensitiveCollator();
    QList<QPair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(models.size());
    for (qsizetype i = 0; i < models.size(); ++i)
        keys.append({collator.sortKey(textOf(models.at(i)).toCaseFolded()), i}); // letter case never orders
    // Sorts pairs of key and old position, so the models themselves are copied only once, at the
    // end. For "b", "A", "a" the folded keys put the positions in the order 1, 2, 0, which gives
    // "A", "a", "b"; equal keys keep their input order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QList<APIModel> sorted;
    sorted.reserve(models.size());
    for (const auto &key : std::as_const(keys))
        sorted.append(models.at(key.second));
    models = std::move(sorted);
}

bool contains(const QString &field, const QString &query)
{
    return field.contains(query, Qt::CaseInsensitive);
}

// The company name is searched too, so typing a maker's name finds its models even when neither
// name nor id contains it.
bool matches(const APIModel &model, const QString &query)
{
    return query.isEmpty() || contains(ModelPickerSections::sortName(model), query) || contains(model.id, query)
        || contains(companyName(ModelCatalog::brand(model.id)), query);
}

// A model that states no type counts as a text model.
bool isTavoTextModel(const APIModel &model)
{
    return !model.type || model.type->toLower() == QLatin1String("text");
}

// Fills only what follows from the key and the models; the caller sets title, brand, settings id
// and enabled state.
ProviderGroup group(const ModelProviderKey &key, QList<APIModel> models)
{
    ProviderGroup built;
    built.id = key.storedID();
    built.key = key;
    built.models = std::move(models);
    return built;
}

} // namespace

QString ModelPickerSections::query(const QString &searchText)
{
    return searchText.trimmed().toLower();
}

QString ModelPickerSections::sortName(const APIModel &model)
{
    return model.name && !model.name->isEmpty() ? *model.name : model.id;
}

ModelPickerSections ModelPickerSections::build(const ModelPickerInputs &inputs, const QString &searchText)
{
    const QString search = query(searchText);
    ModelPickerSections sections;

    // Favorites are left out during a search. They are taken from chatModels and ordered by id,
    // unlike the groups, and they also remain listed in their own section.
    if (search.isEmpty()) {
        for (const APIModel &model : inputs.chatModels)
            if (inputs.favoriteIDs.contains(model.id))
                sections.favoriteModels.append(model);
        sortByText(sections.favoriteModels, [](const APIModel &model) { return model.id; });
    }

    // True when the search is a part of the word "local": "loc" lists every local model, "locals"
    // does not. An empty search is part of any text, so it lists them all as well.
    const bool searchNamesLocal = QStringLiteral("local").contains(search);
    QHash<QString, QList<APIModel>> byProvider; // by the key's text form, in list order
    for (const APIModel &model : inputs.allChatCapableModels) {
        if (inputs.isLocal(model.id)) {
            if (searchNamesLocal || contains(sortName(model), search) || contains(model.id, search))
                sections.localModels.append(model);
            // A local model ends here even when the search misses it, so it never shows up in a
            // provider group.
            continue;
        }
        const std::optional<ModelProviderKey> key = inputs.providerKey(model.id);
        // A model without a provider key is left out, as there is no group to put it in.
        if (key && matches(model, search))
            byProvider[key->storedID()].append(model);
    }

    const auto sortedGroupModels = [&](const ModelProviderKey &key) {
        QList<APIModel> models = byProvider.value(key.storedID());
        sortByText(models, sortName);
        return models;
    };

    // Whether the Tavo group exists depends on the service's own list, not on the search or on
    // which models reached the bucket.
    const bool tavoListsText = std::any_of(inputs.availableModels.cbegin(), inputs.availableModels.cend(), isTavoTextModel);
    if (tavoListsText) {
        ProviderGroup tavo = group(ModelProviderKey::tavo(), sortedGroupModels(ModelProviderKey::tavo()));
        // Without a search an empty group stays, so its header and note can be shown; during a
        // search it is dropped. The custom providers below follow the same rule.
        if (search.isEmpty() || !tavo.models.isEmpty()) {
            tavo.settingsSelectionId = QStringLiteral("tavo");
            tavo.brand = ProviderBrand::tavo;
            tavo.title = QStringLiteral("Tavo Devs");
            tavo.isEnabled = !inputs.disabledProviderIDs.contains(tavo.id);
            sections.providerGroups.append(std::move(tavo));
        }
    }

    QList<CustomProviderConfig> providers = inputs.customProviders;
    // Oldest provider first; those created at the same time keep their store order.
    std::stable_sort(providers.begin(), providers.end(),
                     [](const CustomProviderConfig &a, const CustomProviderConfig &b) { return a.createdAt < b.createdAt; });
    for (const CustomProviderConfig &provider : std::as_const(providers)) {
        const ModelProviderKey key = ModelProviderKey::custom(provider.id);
        ProviderGroup custom = group(key, sortedGroupModels(key));
        if (!search.isEmpty() && custom.models.isEmpty())
            continue;
        const QString uuid = JsonFields::uuidText(provider.id);
        custom.settingsSelectionId = QStringLiteral("custom-provider:") + uuid;
        custom.brand = provider.brand;
        custom.title = provider.displayName();
        // A disabled group is still returned with its models; hiding them is up to the caller.
        custom.isEnabled = !inputs.disabledProviderIDs.contains(custom.id);
        custom.customLogoFileName = provider.customLogoFileName;
        sections.providerGroups.append(std::move(custom));
    }
    return sections;
}
