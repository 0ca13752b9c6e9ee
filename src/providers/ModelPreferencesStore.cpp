/*
 * Keeps the model choices in memory and mirrors each of them to its own settings key. Loading
 * fills the fields once, from the constructor, and sends no signals. After that a change follows
 * one path: copy the current set or map, edit the copy, compare it with the field, assign and
 * notify if they differ, then write the key. Reads are answered from memory and never go back to
 * the settings.
 */
#include "providers/ModelPreferencesStore.h"

#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The strings of a stored array; nothing when the value is absent, not an array or holds a non-string.
std::optional<QSet<QString>> readStringSet(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QSet<QString> set;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        // Duplicates in the stored array merge here: ["a", "b", "a"] gives two entries.
        set.insert(element.toString());
    }
    return set;
}

// The map of a stored object; nothing when the value is not an object of strings.
std::optional<QHash<QString, QString>> readNicknames(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    // Held in a local so that both iterators of the loop belong to the same object; each
    // toObject() call returns a separate one.
    const QJsonObject object = value.toObject();
    QHash<QString, QString> map;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

// A QSet has no dependable iteration order, so without sorting the stored arrays and the property
// lists could change order between runs. The order is by character code: "Z" comes before "a".
QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.cbegin(), set.cend());
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

ModelPreferencesStore &ModelPreferencesStore::shared()
{
    // Created on first use and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static auto *store = new ModelPreferencesStore(UserDefaults::shared());
    return *store;
}

// Only a reference to `defaults` is kept, so it must outlive the store.
ModelPreferencesStore::ModelPreferencesStore(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults)
{
    load();
}

// Each key falls back on its own: a malformed favourites array leaves favourites empty and the
// other choices intact. Nothing is written back here, so the stored value stays until that choice
// is next changed.
void ModelPreferencesStore::load()
{
    m_nicknames = readNicknames(m_defaults.value(nicknamesKey)).value_or(QHash<QString, QString>());
    const std::pair<QSet<QString> *, const QString *> sets[] = {
        {&m_hiddenModelIDs, &hiddenKey},
        {&m_favoriteIDs, &favoritesKey},
        {&m_disabledProviderIDs, &disabledProvidersKey},
        {&m_collapsedProviderGroupIDs, &collapsedProviderGroupsKey},
    };
    for (const auto &[field, key] : sets)
        *field = readStringSet(m_defaults.value(*key)).value_or(QSet<QString>());
}

std::optional<QString> ModelPreferencesStore::nickname(const QString &modelId) const
{
    // value() gives an empty string for an unknown id, so absent and blank meet in one test.
    // Loaded nicknames are kept as stored, which is why trimming is needed here as well as in
    // setNickname().
    const QString trimmed = m_nicknames.value(modelId).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

void ModelPreferencesStore::setNickname(const std::optional<QString> &nickname, const QString &modelId)
{
    const QString trimmed = nickname.value_or(QString()).trimmed();
    // Edited as a copy so that it can be compared with the current map: setting " Fast " where
    // "Fast" is already stored sends no signal.
    QHash<QString, QString> changed = m_nicknames;
    if (trimmed.isEmpty())
        changed.remove(modelId);
    else
        changed.insert(modelId, trimmed);
    if (changed != m_nicknames) {
        m_nicknames = changed;
        emit nicknamesChanged();
    }
    writeNicknames();
}

void ModelPreferencesStore::writeNicknames()
{
    QJsonObject object;
    for (auto it = m_nicknames.cbegin(); it != m_nicknames.cend(); ++it)
        object.insert(it.key(), it.value());
    m_defaults.setValue(nicknamesKey, object);
}

// `changed` is the signal that belongs to `field`. It is sent before the key is written, so a slot
// sees the new set in memory but still the old value in the settings.
void ModelPreferencesStore::assignSet(QSet<QString> &field, QSet<QString> value, const QString &key,
                                      void (ModelPreferencesStore::*changed)())
{
    if (value != field) {
        field = std::move(value);
        emit(this->*changed)();
    }
    // Uses the field, because `value` may have been moved from. If a slot changed the set again
    // meanwhile, the newest set is what gets written.
    m_defaults.setValue(key, QJsonArray::fromStringList(sorted(field)));
}

void ModelPreferencesStore::hideModel(const QString &modelId)
{
    QSet<QString> hidden = m_hiddenModelIDs;
    hidden.insert(modelId);
    QSet<QString> favorites = m_favoriteIDs;
    favorites.remove(modelId);
    // Both new sets were worked out before this first signal. A slot on it still finds the model
    // among the favourites, which are replaced only by the next call.
    assignSet(m_hiddenModelIDs, hidden, hiddenKey, &ModelPreferencesStore::hiddenModelIDsChanged);
    assignSet(m_favoriteIDs, favorites, favoritesKey, &ModelPreferencesStore::favoriteIDsChanged);
}

void ModelPreferencesStore::restoreModel(const QString &modelId)
{
    QSet<QString> hidden = m_hiddenModelIDs;
    hidden.remove(modelId);
    assignSet(m_hiddenModelIDs, hidden, hiddenKey, &ModelPreferencesStore::hiddenModelIDsChanged);
}

void ModelPreferencesStore::toggleFavorite(const QString &modelId)
{
    QSet<QString> favorites = m_favoriteIDs;
    // remove() tells whether the id was there, so one lookup decides the direction of the toggle.
    if (!favorites.remove(modelId))
        favorites.insert(modelId);
    assignSet(m_favoriteIDs, favorites, favoritesKey, &ModelPreferencesStore::favoriteIDsChanged);
}

void ModelPreferencesStore::setProviderDisabled(const ModelProviderKey &provider, bool disabled)
{
    // Repeating the current state leaves the copy equal to the field, so no signal is sent.
    QSet<QString> providers = m_disabledProviderIDs;
    if (disabled)
        providers.insert(provider.storedID());
    else
        providers.remove(provider.storedID());
    assignSet(m_disabledProviderIDs, providers, disabledProvidersKey,
              &ModelPreferencesStore::disabledProviderIDsChanged);
}

void ModelPreferencesStore::toggleProviderGroupCollapsed(const ModelProviderKey &provider)
{
    QSet<QString> groups = m_collapsedProviderGroupIDs;
    if (!groups.remove(provider.storedID()))
        groups.insert(provider.storedID());
    assignSet(m_collapsedProviderGroupIDs, groups, collapsedProviderGroupsKey,
              &ModelPreferencesStore::collapsedProviderGroupIDsChanged);
}

QVariantMap ModelPreferencesStore::nicknameMap() const
{
    QVariantMap map;
    for (auto it = m_nicknames.cbegin(); it != m_nicknames.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

QStringList ModelPreferencesStore::hiddenModelIDList() const { return sorted(m_hiddenModelIDs); }
QStringList ModelPreferencesStore::favoriteIDList() const { return sorted(m_favoriteIDs); }
QStringList ModelPreferencesStore::disabledProviderIDList() const { return sorted(m_disabledProviderIDs); }
QStringList ModelPreferencesStore::collapsedProviderGroupIDList() const { return sorted(m_collapsedProviderGroupIDs); }
