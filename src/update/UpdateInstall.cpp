#include "update/UpdateChecker.h"

#include <QCoroTimer>
#include <QFile>
#include <chrono>

void UpdateChecker::setInstallation(SelfUpdateInstaller::Target target, Relaunch relaunch)
{
    m_installTarget = std::move(target);
    m_relaunch = std::move(relaunch);
}

void UpdateChecker::updateNow()
{
    const DownloadState::Kind kind = m_downloadState.kind;
    if (!m_available || (kind != DownloadState::Kind::Idle && kind != DownloadState::Kind::Failed))
        return;
    runUpdate(*m_available); // not kept: nothing cancels an update once it started
}

QCoro::Task<void> UpdateChecker::runUpdate(UpdateManifest manifest)
{
    using namespace std::chrono_literals;
    setDownloadState({DownloadState::Kind::Downloading, std::nullopt, {}});
    const SelfUpdateInstaller::Target target = m_installTarget.value_or(SelfUpdateInstaller::Target::running());
    const QString offeredVersion = manifest.latestVersion;
    QString archive;
    try {
        archive = co_await download(std::move(manifest));
        setDownloadState({DownloadState::Kind::Installing, std::nullopt, {}});
        co_await SelfUpdateInstaller::install(archive, offeredVersion, target);
    } catch (const std::exception &error) {
        if (!archive.isEmpty())
            QFile::remove(archive);
        setDownloadState({DownloadState::Kind::Failed, std::nullopt, userMessage(error)});
        co_return;
    }
    QFile::remove(archive);
    setDownloadState({DownloadState::Kind::Relaunching, std::nullopt, {}});
    co_await QCoro::sleepFor(500ms);
    m_relaunch(target.appFolder);
}
