#pragma once

#include "core/CancellationToken.h"
#include "core/PersistedSwitch.h"
#include "platform/PartialFile.h"
#include "update/SelfUpdateInstaller.h"
#include "update/UpdateManifest.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class UserDefaults;

// The application's update checks: the manifest on the update server, whether it names a newer version,
// the offer of that version and its snooze, the automatic check switch and its six-hourly loop, checks the
// user starts by hand, and the update itself: download, installation and restart.
class UpdateChecker : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isAutoCheckEnabled READ isAutoCheckEnabled WRITE setAutoCheckEnabled NOTIFY isAutoCheckEnabledChanged)
    Q_PROPERTY(bool isCheckingManually READ isCheckingManually NOTIFY isCheckingManuallyChanged)
    // The outcome of the last check started by the user in this run; undefined before the first.
    Q_PROPERTY(QVariant lastManualCheckResult READ lastManualCheckResultForView NOTIFY lastManualCheckResultChanged)

public:
    // Where a download stands; compared case by case with its payload.
    struct DownloadState {
        enum class Kind { Idle, Downloading, Failed, Installing, Relaunching };
        Kind kind = Kind::Idle;
        std::optional<double> fraction; // Downloading: absent while the size is unknown or nothing is written
        QString message;                // Failed: the user-facing text
        bool operator==(const DownloadState &) const = default;
    };

    // The version this build is, against which newer ones are compared.
    static inline const QString currentVersion = QStringLiteral("2026.1.8");
    static inline const QString autoCheckKey = QStringLiteral("ovri_update_autocheck_enabled");
    static inline const QString snoozedVersionKey = QStringLiteral("update_snoozed_version");
    static inline const QString snoozeUntilKey = QStringLiteral("update_snooze_until");
    static constexpr int checkIntervalSeconds = 6 * 60 * 60;
    static constexpr int snoozeSeconds = 24 * 60 * 60;
    static constexpr int manifestTimeoutSeconds = 10;
    static constexpr qsizetype downloadPieceBytes = 256 * 1024;
    static constexpr qsizetype downloadBufferedBytes = 128 * 1024;
    // A download that receives nothing for this long fails.
    static constexpr std::chrono::seconds downloadStallTimeout{30};

    // The process's one checker, on the shared settings; created on first use, never destroyed.
    static UpdateChecker &shared();

    explicit UpdateChecker(UserDefaults &defaults, QObject *parent = nullptr);

    // "update-manifest.json" at the root of the update server.
    static QUrl manifestURL();
    static bool isVersionNewerThan(const QString &candidate, const QString &current);
    // An installer's error gives its own text; any other "Download failed — " and the error's text.
    static QString userMessage(const std::exception &error);

    bool isAutoCheckEnabled() const { return m_autoCheck.isEnabled(); }
    // A change is stored and restarts (or stops) the check loop; its first check comes a full interval later.
    void setAutoCheckEnabled(bool enabled) { m_autoCheck.setEnabled(enabled); }
    bool isCheckingManually() const { return m_isCheckingManually; }
    const std::optional<QString> &lastManualCheckResult() const { return m_lastManualCheckResult; }
    const std::optional<UpdateManifest> &available() const { return m_available; }
    const DownloadState &downloadState() const { return m_downloadState; }
    bool isPeriodicCheckRunning() const { return m_periodicCheck.isActive(); }

    // Stops the check loop and starts a new one when automatic checks are on.
    void startPeriodicChecksIfNeeded();
    // Offers a newer version that is not snoozed; failures pass without a word.
    QCoro::Task<void> silentCheck();
    // Clears the last outcome, checks, offers any newer version (snoozed or not) and sets the outcome. The
    // checking state shows before the result.
    Q_INVOKABLE void checkManually();
    QCoro::Task<void> runManualCheck();
    // Puts the offered version off for a day and withdraws the offer; nothing when none is offered.
    void remindLater();
    bool isSnoozed(const QString &version) const;

    // The manifest, or nothing on any failure (no answer, a status other than 200, an unreadable body, an
    // address that is not https).
    QCoro::Task<std::optional<UpdateManifest>> fetchManifest();
    // Downloads the manifest's archive into the user's private temporary folder in pieces, reporting the
    // fraction written in downloadState; throws on a bad answer, a transport or file failure, a length that
    // differs from the announced one, a stall (nothing received for the stall time-out) or a cancel, and the
    // partial archive is then removed. Gives the archive's path; the checker keeps the archive until the
    // update ends, the next download starts or the program quits, whichever comes first.
    QCoro::Task<QString> download(UpdateManifest manifest);
    // Shortens the stall time-out (downloadStallTimeout by default).
    void setDownloadStallTimeout(std::chrono::milliseconds timeout) { m_stallTimeout = timeout; }

    // Downloads, installs and restarts into the version on offer now; nothing unless one is on offer and
    // no update is under way (the state is idle or failed). A failure leaves the offer and says why in
    // downloadState. The archive is removed once the installation has ended, however it ended.
    Q_INVOKABLE void updateNow();
    // Stops the download under way; the offer stands again as before it (idle). Nothing in any other state:
    // an installation runs to its end.
    Q_INVOKABLE void cancelDownload();
    // Removes the archives of downloads that a program killed in the middle left in the temporary folder;
    // those of a download under way (in this program or another) stay. So go releases that earlier versions
    // unpacked there and left when killed while installing. Run at launch.
    static void removeAbandonedDownloads();

    // Where updates are installed and how the new version is started: by default the running application's
    // folder, its release key and a restart of the application.
    using Relaunch = std::function<void(const QString &appFolder)>;
    void setInstallation(SelfUpdateInstaller::Target target, Relaunch relaunch);

    // Only https reaches the update server, and a redirect never leads from it to plain http.
    static bool isAcceptedAddress(const QUrl &url);

signals:
    void isAutoCheckEnabledChanged();
    void isCheckingManuallyChanged();
    void lastManualCheckResultChanged();
    void availableChanged();
    void downloadStateChanged();

private:
    QCoro::Task<void> runUpdate(UpdateManifest manifest);
    QVariant lastManualCheckResultForView() const;
    void setCheckingManually(bool checking);
    void setLastManualCheckResult(const std::optional<QString> &result);
    void setAvailable(const std::optional<UpdateManifest> &manifest);
    void setDownloadState(const DownloadState &state);

    UserDefaults &m_defaults;
    PersistedSwitch m_autoCheck;
    QTimer m_periodicCheck{this}; // the check loop, found by its object name "periodicCheck"
    bool m_isCheckingManually = false;
    std::optional<QString> m_lastManualCheckResult;
    std::optional<UpdateManifest> m_available;
    DownloadState m_downloadState;
    std::chrono::milliseconds m_stallTimeout = downloadStallTimeout;
    CancellationToken m_downloadCancel; // of the download under way
    std::shared_ptr<PartialFile> m_archive; // downloading or being installed
    std::optional<SelfUpdateInstaller::Target> m_installTarget; // the running application's when absent
    Relaunch m_relaunch = [](const QString &appFolder) { SelfUpdateInstaller::relaunchAndQuit(appFolder); };
};
