#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>
#include <optional>

class CustomProviderStore;
class LocalAIManager;
class ModelPreferencesStore;
class ProviderLogoStore;

// The rows of the settings list below the categories: the Tavo entry (its row while a Tavo key is
// stored, else the "Add provider" row), one row per custom provider and one per local runner.
class SettingsSidebarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Whether a Tavo key is stored, as last looked up (the keyring is asked off the main thread).
    Q_PROPERTY(bool hasTavoKey READ hasTavoKey NOTIFY hasTavoKeyChanged)
    // Oldest first: selectionId ("custom-provider:<UUID>"), title, isEnabled, brand and customLogoSource (the
    // connection's own logo, empty when it has none that loads).
    Q_PROPERTY(QVariantList customProviders READ customProviders NOTIFY customProvidersChanged)
    // Ollama, llama.cpp, MLX: selectionId ("local:<raw value>"), title, icon, tint, isInstalled and isActive
    // (Ollama answers; llama.cpp or MLX: the server this process started runs that runner).
    Q_PROPERTY(QVariantList localRunners READ localRunners NOTIFY localRunnersChanged)

public:
    static inline const QString tavoKeyAccount = QStringLiteral("tavodevs-api-key");

    // On the shared stores and local AI manager; looks the Tavo key up at once.
    explicit SettingsSidebarModel(QObject *parent = nullptr);
    SettingsSidebarModel(CustomProviderStore &providers, ModelPreferencesStore &preferences, ProviderLogoStore &logos,
                         LocalAIManager &localAI, QObject *parent = nullptr);

    bool hasTavoKey() const { return m_hasTavoKey; }
    QVariantList customProviders() const;
    QVariantList localRunners() const;

    // Asks the key store again (after the provider editor closed, for one); a Tavo key saved or deleted
    // anywhere does this by itself.
    Q_INVOKABLE void refreshTavoKey();

signals:
    void hasTavoKeyChanged();
    void customProvidersChanged();
    void localRunnersChanged();

private:
    CustomProviderStore &m_providers;
    ModelPreferencesStore &m_preferences;
    ProviderLogoStore &m_logos;
    LocalAIManager &m_localAI;
    QFutureWatcher<bool> m_keyLookup;
    // A refresh asked for while a lookup runs: that answer may be older than the change, so ask again.
    bool m_lookUpAgain = false;
    bool m_hasTavoKey = false;
};
