#include "update/UpdateChecker.h"

#include "providers/NetworkError.h"

#include <QCoroTimer>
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
    runUpdate(*m_available); // not kept: it ends on its own, or through cancelDownload() while downloading
}

void UpdateChecker::cancelDownload()
{
    if (m_downloadState.kind == DownloadState::Kind::Downloading)
        m_downloadCancel.cancel();
}

QCoro::Task<void> UpdateChecker::runUpdate(UpdateManifest manifest)
{
    using namespace std::chrono_literals;
    setDownloadState({DownloadState::Kind::Downloading, std::nullopt, {}});
    const SelfUpdateInstaller::Target target = m_installTarget.value_or(SelfUpdateInstaller::Target::running());
    const UpdateManifest offered = manifest;
    try {
        const QString archive = co_await download(std::move(manifest));
        setDownloadState({DownloadState::Kind::Installing, std::nullopt, {}});
        co_await SelfUpdateInstaller::install(archive, offered.latestVersion, target);
    } catch (const std::exception &error) {
        m_archive.reset();
        const auto *network = dynamic_cast<const NetworkError *>(&error);
        // A download the user stopped leaves the offer as it was before; so does a failure of a version
        // no longer on offer, which is no concern of the one that is.
        if ((network && network->isCancellation()) || m_available != offered)
            setDownloadState({});
        else
            setDownloadState({DownloadState::Kind::Failed, std::nullopt, userMessage(error)});
        co_return;
    }
    m_archive.reset();
    setDownloadState({DownloadState::Kind::Relaunching, std::nullopt, {}});
    co_await QCoro::sleepFor(500ms);
    m_relaunch(target.appFolder);
}
