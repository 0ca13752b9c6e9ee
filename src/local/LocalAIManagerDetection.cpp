// Which runners are installed: their executables looked up on the search path and the usual install folders.

#include "local/LocalAIManager.h"

#include <QDir>
#include <QFileInfo>

// Folders are tried in list order and the first regular, executable match wins, so a runner on
// PATH comes before one in the fixed folders. The result is nullopt when no folder holds one.
std::optional<QString> LocalAIManager::resolveBinary(const QString &name)
{
    QStringList folders = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString home = QDir::homePath();
    folders << QStringLiteral("/opt/homebrew/bin") << QStringLiteral("/usr/local/bin") << QStringLiteral("/usr/bin")
            << home + QStringLiteral("/.local/bin");
    const QString pythonFolder = home + QStringLiteral("/Library/Python");
    // Python user installs keep their scripts in a folder per version: an entry "3.11" adds
    // ~/Library/Python/3.11/bin. If the parent folder is missing, the listing is empty and adds
    // nothing.
    for (const QString &entry : QDir(pythonFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted))
        folders << pythonFolder + QLatin1Char('/') + entry + QStringLiteral("/bin");
    for (const QString &folder : std::as_const(folders)) {
        const QFileInfo candidate(folder + QLatin1Char('/') + name);
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.filePath();
    }
    return std::nullopt;
}

void LocalAIManager::detectInstalledBackends()
{
    // The set is completed before setInstalled sees it, so one detection emits installedChanged at
    // most once.
    QSet<LocalBackend> found;
    for (const LocalBackend backend : allLocalBackends) {
        if (resolveBinary(executableName(backend)))
            found.insert(backend);
    }
    setInstalled(std::move(found));
}

void LocalAIManager::setInstalled(QSet<LocalBackend> installed)
{
    if (installed == m_installed)
        return;
    m_installed = std::move(installed);
    emit installedChanged();
}
