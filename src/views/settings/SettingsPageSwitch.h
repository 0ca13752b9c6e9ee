#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

class CustomProviderStore;

// Which page the settings overlay shows for a selection id, and what identity that page carries: a page
// is rebuilt when its identity changes and kept (given the new id) while it stays the same. Ids are
// compared exactly; one that names nothing shows the General page. Follows the custom providers, so a
// removed provider's page falls back to General.
class SettingsPageSwitch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectedIdChanged)
    Q_PROPERTY(Page page READ page NOTIFY pageChanged)
    // Differs between any two pages that must not share their state.
    Q_PROPERTY(QString pageIdentity READ pageIdentity NOTIFY pageChanged)
    // The custom provider of the page (upper-case UUID text), else empty.
    Q_PROPERTY(QString customProviderId READ customProviderId NOTIFY pageChanged)
    // The local runner of the page ("ollama", "llamaCpp", "mlx"), else empty.
    Q_PROPERTY(QString localBackend READ localBackend NOTIFY pageChanged)
    // The title of the page: its category's, the provider's name or the runner's.
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageChanged)
    Q_PROPERTY(QVariantList mainCategories READ mainCategories CONSTANT)
    Q_PROPERTY(QVariantList providerCategories READ providerCategories CONSTANT)

public:
    enum class Page {
        tavo,
        statistics,
        instructions,
        memory,
        plugins,
        imageProviders,
        computer,
        localServer,
        appearance,
        shortcuts,
        privacy,
        hardware,
        customProvider,
        localRunner,
        general,
    };
    Q_ENUM(Page)

    // On the shared custom providers.
    explicit SettingsPageSwitch(QObject *parent = nullptr);
    SettingsPageSwitch(CustomProviderStore &providers, QObject *parent = nullptr);

    const QString &selectedId() const { return m_selectedId; }
    void setSelectedId(const QString &id);
    Page page() const { return m_page; }
    QString pageIdentity() const;
    const QString &customProviderId() const { return m_customProviderId; }
    const QString &localBackend() const { return m_localBackend; }
    const QString &pageTitle() const { return m_pageTitle; }

    // The twelve category rows and the one Tavo row: maps of id, title, icon and isBeta, in list order.
    static QVariantList mainCategories();
    static QVariantList providerCategories();
    // The title of a category's row ("Tavo API" for "tavo"), else empty.
    static QString categoryTitle(const QString &id);

signals:
    void selectedIdChanged();
    void pageChanged();

private:
    void evaluate();

    CustomProviderStore &m_providers;
    QString m_selectedId = QStringLiteral("general");
    Page m_page = Page::general;
    QString m_customProviderId;
    QString m_localBackend;
    QString m_pageTitle = QStringLiteral("General");
};
