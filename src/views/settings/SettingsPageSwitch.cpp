/*
 * Resolves a selected id to a page, its title and, where needed, a custom provider or local
 * backend. evaluate() does this whenever the id or the provider configurations change, and emits
 * one pageChanged only if the result differs. The id itself is kept even when it resolves to
 * nothing, so it can match later once its provider appears.
 */
#include "SettingsPageSwitch.h"

#include "core/JsonFields.h"
#include "providers/CustomProviderStore.h"
#include "views/settings/SettingsCategories.h"

#include <QMetaEnum>
#include <QUuid>

namespace {

const QString customPrefix = QStringLiteral("custom-provider:");
const QString localPrefix = QStringLiteral("local:");

// The pages that have a category id of their own (rules 1 to 12, in their order).
using Page = SettingsPageSwitch::Page;
// "general" has no entry because it is what evaluate() starts from.
const QList<std::pair<QString, Page>> pagesById{
    {"tavo", Page::tavo},
    {"statistics", Page::statistics},
    {"instructions", Page::instructions},
    {"memory", Page::memory},
    {"plugins", Page::plugins},
    {"imageProviders", Page::imageProviders},
    {"computer", Page::computer},
    {"localServer", Page::localServer},
    {"appearance", Page::appearance},
    {"shortcuts", Page::shortcuts},
    {"privacy", Page::privacy},
    {"hardware", Page::hardware},
};

// The part after the prefix, then the title: "local:llamaCpp" gives the page title "Llama.cpp".
const QList<std::pair<QString, QString>> localBackends{{"ollama", "Ollama"}, {"llamaCpp", "Llama.cpp"}, {"mlx", "MLX"}};

} // namespace

SettingsPageSwitch::SettingsPageSwitch(QObject *parent) : SettingsPageSwitch(CustomProviderStore::shared(), parent) {}

SettingsPageSwitch::SettingsPageSwitch(CustomProviderStore &providers, QObject *parent)
    : QObject(parent), m_providers(providers)
{
    // Renaming or removing the provider whose page is open changes the title or falls back to
    // General without a new selection.
    connect(&m_providers, &CustomProviderStore::configsChanged, this, &SettingsPageSwitch::evaluate);
}

void SettingsPageSwitch::setSelectedId(const QString &id)
{
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    // Goes out before the page is worked out, so a handler of this signal still sees the previous
    // page.
    emit selectedIdChanged();
    evaluate();
}

void SettingsPageSwitch::evaluate()
{
    // These defaults stand for any id that matches nothing below, including an empty id, a removed
    // provider or an unknown backend.
    Page page = Page::general;
    QString customProvider;
    QString backend;
    QString title = categoryTitle(QStringLiteral("general"));
    const auto named = std::find_if(pagesById.cbegin(), pagesById.cend(),
                                    [this](const auto &entry) { return entry.first == m_selectedId; });
    if (named != pagesById.cend()) {
        page = named->second;
        title = categoryTitle(m_selectedId);
    } else if (m_selectedId.startsWith(customPrefix)) {
        const QString uuidText = m_selectedId.mid(customPrefix.size());
        for (const CustomProviderConfig &config : m_providers.configs()) {
            // Compared as exact text, so the id must spell the UUID the way JsonFields::uuidText
            // writes it.
            if (JsonFields::uuidText(config.id) == uuidText) {
                page = Page::customProvider;
                customProvider = uuidText;
                title = config.displayName();
                break;
            }
        }
    } else if (m_selectedId.startsWith(localPrefix)) {
        const QString rawValue = m_selectedId.mid(localPrefix.size());
        for (const auto &[value, runnerTitle] : localBackends) {
            if (value == rawValue) {
                page = Page::localRunner;
                backend = value;
                title = runnerTitle;
            }
        }
    }
    // All four values count: a rename changes only the title, and moving between two custom
    // providers leaves the page value alone.
    if (page == m_page && customProvider == m_customProviderId && backend == m_localBackend && title == m_pageTitle)
        return;
    // Everything is assigned before the signal, so handlers never see a mix of old and new values.
    m_page = page;
    m_customProviderId = customProvider;
    m_localBackend = backend;
    m_pageTitle = title;
    emit pageChanged();
}

QString SettingsPageSwitch::pageIdentity() const
{
    // One custom provider's page never passes its state to another's; the runner page is one page for all
    // three runners.
    const QString kind = QString::fromLatin1(QMetaEnum::fromType<Page>().valueToKey(int(m_page)));
    // "local:ollama" and "local:mlx" both give "localRunner", while a custom provider's UUID is
    // appended after a colon. The title plays no part, so a rename keeps the identity.
    return m_page == Page::customProvider ? kind + QLatin1Char(':') + m_customProviderId : kind;
}

QVariantList SettingsPageSwitch::mainCategories()
{
    return SettingsCategories::forView(SettingsCategories::main());
}

QVariantList SettingsPageSwitch::providerCategories()
{
    return SettingsCategories::forView(SettingsCategories::providers());
}

QString SettingsPageSwitch::categoryTitle(const QString &id)
{
    // The main list is searched first and the first match wins; an id in neither list gives an
    // empty title.
    for (const auto *categories : {&SettingsCategories::main(), &SettingsCategories::providers()}) {
        for (const SettingsCategory &category : *categories) {
            if (category.id == id)
                return category.title;
        }
    }
    return {};
}
