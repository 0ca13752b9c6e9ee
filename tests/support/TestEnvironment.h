#pragma once

#include "platform/UserDefaults.h"
#include "support/InMemoryCredentialStore.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// A private settings and data location for one test. While it lives, XDG_CONFIG_HOME, XDG_DATA_HOME and
// XDG_CACHE_HOME point into a fresh temporary folder, so everything the code under test finds through
// the standard locations lands there, and the shared credential store is a fresh in-memory one; the previous
// values come back when it is destroyed. Tests of the real Secret Service use SecretServiceCredentialStore.
// UserDefaults::shared() keeps the folder of its first use (the test process's own scratch folder, see
// TestMain.cpp): hand stores the domain from openDefaults() instead.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    QString root() const;
    QString configHome() const;
    QString dataHome() const;

    // Where the settings domain of `applicationName` lives in this environment (the shared domain's
    // folder for "Ovri", an older domain's for an older name).
    QString defaultsFolder(const QString &applicationName = QStringLiteral("Ovri")) const;

    // A fresh domain on defaultsFolder(applicationName), keeping values it cannot use in the data folder of
    // that name. Destroy the last one (it writes what is pending) and open another to see what a restarted
    // application would read.
    std::unique_ptr<UserDefaults> openDefaults(const QString &applicationName = QStringLiteral("Ovri")) const;

    // The shared credential store while this environment lives.
    InMemoryCredentialStore &credentials() { return m_credentials; }

private:
    QTemporaryDir m_dir;
    InMemoryCredentialStore m_credentials;
    CredentialStore *m_previousCredentials;
    std::vector<std::pair<const char *, QByteArray>> m_previous;
};
