#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>
#include <optional>

class CustomProviderStore;
class ModelPreferencesStore;

// The rows of the settings list below the categories: the Tavo entry (its row while a Tavo key is
// stored, else the "Add provider" row), one row per custom provider and one per local runner.
class SettingsSidebarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Whether a Tavo key is stored, as last looked up (the keyring is asked off the main thread).
    Q_PROPERTY(bool hasTavoKey READ hasTavoKey NOTIFY hasTavoKeyChanged)
    // Oldest first: selectionId ("custom-provider:<UUID>"), title, isEnabled.
    Q_PROPERTY(QVariantList customProviders READ customProviders NOTIFY customProvidersChanged)
    // Ollama, llama.cpp, MLX: selectionId ("local:<raw value>"), title, icon, tint, isInstalled, isActive.
    Q_PROPERTY(QVariantList localRunners READ localRunners CONSTANT)

public:
    static inline const QString tavoKeyAccount = QStringLiteral("tavodevs-api-key");

    // On the shared stores; looks the Tavo key up at once.
    explicit SettingsSidebarModel(QObject *parent = nullptr);
    SettingsSidebarModel(CustomProviderStore &providers, ModelPreferencesStore &preferences, QObject *parent = nullptr);

    bool hasTavoKey() const { return m_hasTavoKey; }
    QVariantList customProviders() const;
    static QVariantList localRunners();

    // Asks the key store again (after the provider editor closed, for one).
    Q_INVOKABLE void refreshTavoKey();

signals:
    void hasTavoKeyChanged();
    void customProvidersChanged();

private:
    CustomProviderStore &m_providers;
    ModelPreferencesStore &m_preferences;
    QFutureWatcher<bool> m_keyLookup;
    bool m_hasTavoKey = false;
};
