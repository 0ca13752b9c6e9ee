/*
 * Fetches the update manifest and turns it into an offer, a snooze or a message. The timer's
 * silent check and the user's manual check share fetchManifest, which reports every failure as no
 * manifest; only the manual check shows an outcome, and only the silent one respects the snooze.
 * Both are coroutines that may outlive the checker, so they look at a guarded pointer after
 * waiting and before touching members. State changes go through setters that signal only when the
 * value differs.
 */
#include "update/UpdateChecker.h"

#include "core/JsonFields.h"
#include "core/MakerServices.h"
#include "core/UserFacingError.h"
#include "platform/UserDefaults.h"
#include "providers/HttpStream.h"
#include "update/VersionOrder.h"

#include <QDateTime>
#include <QPointer>

UpdateChecker &UpdateChecker::shared()
{
    static UpdateChecker *checker = new UpdateChecker(UserDefaults::shared());
    return *checker;
}

// Construction does not start the timer: the loop begins with startPeriodicChecksIfNeeded, called
// from outside or by a change of the switch. The switch is on when nothing is stored.
UpdateChecker::UpdateChecker(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_autoCheck(defaults, autoCheckKey, true)
{
    m_periodicCheck.setObjectName(QStringLiteral("periodicCheck"));
    m_periodicCheck.setInterval(checkIntervalSeconds * 1000);
    connect(&m_periodicCheck, &QTimer::timeout, this, [this] { silentCheck(); });
    connect(&m_autoCheck, &PersistedSwitch::isEnabledChanged, this, [this] {
        startPeriodicChecksIfNeeded();
        emit isAutoCheckEnabledChanged();
    });
}

QUrl UpdateChecker::manifestURL()
{
    QUrl url = MakerServices::baseUrl(MakerServices::Service::Update);
    QString path = url.path();
    // Without the slash the file name would run into the last path segment: "/updates" becomes
    // "/updates/update-manifest.json", and an empty path "/update-manifest.json".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("update-manifest.json"));
    return url;
}

bool UpdateChecker::isVersionNewerThan(const QString &candidate, const QString &current)
{
    return isVersionNewer(candidate, current);
}

QString UpdateChecker::userMessage(const std::exception &error)
{
    // Tested before UserFacingError, its base class, which would otherwise match and add the
    // download prefix to an installation error.
    if (const auto *installer = dynamic_cast<const SelfUpdateInstaller::InstallError *>(&error))
        return installer->text();
    const auto *facing = dynamic_cast<const UserFacingError *>(&error);
    return QStringLiteral("Download failed — ") + (facing ? facing->text() : QString::fromLocal8Bit(error.what()));
}

bool UpdateChecker::isAcceptedAddress(const QUrl &url)
{
    return url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

void UpdateChecker::startPeriodicChecksIfNeeded()
{
    // Stopped in either case, so switching off leaves no timer running and switching on counts a
    // full interval from now.
    m_periodicCheck.stop();
    if (isAutoCheckEnabled())
        m_periodicCheck.start();
}

QCoro::Task<void> UpdateChecker::silentCheck()
{
    const QPointer<UpdateChecker> self(this);
    const std::optional<UpdateManifest> manifest = co_await fetchManifest();
    // `self` comes first: it is null when the checker was destroyed during the wait, and the rest
    // of the condition reads its members.
    if (self && manifest && isVersionNewer(manifest->latestVersion, currentVersion) && !isSnoozed(manifest->latestVersion))
        setAvailable(manifest);
}

void UpdateChecker::checkManually()
{
    runManualCheck(); // not kept: the outcome arrives through the properties
}

QCoro::Task<void> UpdateChecker::runManualCheck()
{
    const QPointer<UpdateChecker> self(this);
    setCheckingManually(true);
    // Clearing also makes a repeated outcome visible: the setter ignores an equal text, so without
    // this a second "up to date" would send no signal.
    setLastManualCheckResult(std::nullopt);
    const std::optional<UpdateManifest> manifest = co_await fetchManifest();
    if (!self)
        co_return;
    if (!manifest) {
        setLastManualCheckResult(QStringLiteral("Couldn't reach the update server. Try again later."));
    } else if (isVersionNewer(manifest->latestVersion, currentVersion)) {
        setAvailable(manifest);
        setLastManualCheckResult(QStringLiteral("Version %1 is available.").arg(manifest->latestVersion));
    } else {
        setLastManualCheckResult(QStringLiteral("You're up to date — %1 is the latest version.").arg(currentVersion));
    }
    // Comes last, so whoever reacts to the result still sees the check as running.
    setCheckingManually(false);
}

void UpdateChecker::remindLater()
{
    if (!m_available)
        return;
    // One version is remembered at a time, so snoozing another replaces it, and a later release is
    // offered even within the day.
    m_defaults.setValue(snoozedVersionKey, m_available->latestVersion);
    // isSnoozed reads this value back in the same date form; the two must change together.
    m_defaults.setValue(snoozeUntilKey,
                        JsonFields::dateValue(QDateTime::currentDateTimeUtc().addSecs(snoozeSeconds), DateForm::SecondsSince2001));
    setAvailable(std::nullopt);
    setDownloadState({});
}

bool UpdateChecker::isSnoozed(const QString &version) const
{
    const QJsonValue snoozed = m_defaults.value(snoozedVersionKey);
    const QJsonValue until = m_defaults.value(snoozeUntilKey);
    // A missing value or one of the wrong type counts as not snoozed, so damaged settings cannot
    // hide an update.
    if (!snoozed.isString() || snoozed.toString() != version || !until.isDouble())
        return false;
    return QDateTime::currentDateTimeUtc() < JsonFields::dateFromValue(until, DateForm::SecondsSince2001, snoozeUntilKey);
}

QCoro::Task<std::optional<UpdateManifest>> UpdateChecker::fetchManifest()
{
    const QUrl url = manifestURL();
    // Checked before any request is made, so an address that is not https is never contacted.
    if (!isAcceptedAddress(url))
        co_return std::nullopt;
    HttpRequest request;
    request.request = QNetworkRequest(url);
    request.request.setTransferTimeout(manifestTimeoutSeconds * 1000);
    // Bypasses the cache, since a stored manifest could hide a newer release.
    request.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    try {
        const std::unique_ptr<HttpStream> stream = co_await HttpStream::openFollowingRedirects(std::move(request));
        if (stream->status() != 200)
            co_return std::nullopt;
        // Awaited inside the `try`, so an error while the body is read also ends as no manifest.
        co_return UpdateManifest::decode(co_await stream->readAll());
    } catch (const std::exception &) {
        co_return std::nullopt; // an unreachable server is the same as no manifest
    }
}

QVariant UpdateChecker::lastManualCheckResultForView() const
{
    return m_lastManualCheckResult ? QVariant(*m_lastManualCheckResult) : QVariant();
}

void UpdateChecker::setCheckingManually(bool checking)
{
    if (checking == m_isCheckingManually)
        return;
    m_isCheckingManually = checking;
    emit isCheckingManuallyChanged();
}

void UpdateChecker::setLastManualCheckResult(const std::optional<QString> &result)
{
    if (result == m_lastManualCheckResult)
        return;
    m_lastManualCheckResult = result;
    emit lastManualCheckResultChanged();
}

void UpdateChecker::setAvailable(const std::optional<UpdateManifest> &manifest)
{
    if (manifest == m_available)
        return;
    // Set before the download state is reset, so a listener to that signal already finds the new
    // offer.
    m_available = manifest;
    // A failure belongs to the version it happened to: another version on offer starts afresh.
    if (m_downloadState.kind == DownloadState::Kind::Failed)
        setDownloadState({});
    emit availableChanged();
}

void UpdateChecker::setDownloadState(const DownloadState &state)
{
    // The comparison includes the fraction and the message, so progress within one download still
    // signals, while a repeated report of the same fraction does not.
    if (state == m_downloadState)
        return;
    m_downloadState = state;
    emit downloadStateChanged();
}
