#include "support/TestEnvironment.h"

#include <QDir>
#include <QtGlobal>

namespace {
const char *const redirected[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
const char *const folderNames[] = {"config", "data", "cache"};
} // namespace

TestEnvironment::TestEnvironment() : m_previousCredentials(CredentialStore::setShared(&m_credentials))
{
    for (size_t i = 0; i < std::size(redirected); ++i) {
        const QString folder = m_dir.path() + QLatin1Char('/') + QLatin1String(folderNames[i]);
        QDir().mkpath(folder);
        m_previous.emplace_back(redirected[i], qgetenv(redirected[i]));
        qputenv(redirected[i], QFile::encodeName(folder));
    }
}

TestEnvironment::~TestEnvironment()
{
    for (const auto &[name, value] : m_previous)
        qputenv(name, value);
    CredentialStore::setShared(m_previousCredentials);
}

QString TestEnvironment::root() const
{
    return m_dir.path();
}

QString TestEnvironment::configHome() const
{
    return m_dir.path() + QStringLiteral("/config");
}

QString TestEnvironment::dataHome() const
{
    return m_dir.path() + QStringLiteral("/data");
}

QString TestEnvironment::defaultsFolder(const QString &applicationName) const
{
    return configHome() + QLatin1Char('/') + applicationName + QStringLiteral("/defaults");
}

std::unique_ptr<UserDefaults> TestEnvironment::openDefaults(const QString &applicationName) const
{
    return std::make_unique<UserDefaults>(defaultsFolder(applicationName),
                                          dataHome() + QLatin1Char('/') + applicationName);
}
