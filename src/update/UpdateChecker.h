#pragma once

#include "core/PersistedSwitch.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

class UserDefaults;

// The application's update checks: the automatic check switch, and checks the user starts by hand with
// their outcome line. No update server is reachable yet, so every check ends with the line that says so.
class UpdateChecker : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isAutoCheckEnabled READ isAutoCheckEnabled WRITE setAutoCheckEnabled NOTIFY isAutoCheckEnabledChanged)
    Q_PROPERTY(bool isCheckingManually READ isCheckingManually NOTIFY isCheckingManuallyChanged)
    // The outcome of the last check started by the user in this run; undefined before the first.
    Q_PROPERTY(QVariant lastManualCheckResult READ lastManualCheckResultForView NOTIFY lastManualCheckResultChanged)

public:
    // The version this build is, against which newer ones are compared.
    static inline const QString currentVersion = QStringLiteral("2026.1.8");
    static inline const QString autoCheckKey = QStringLiteral("ovri_update_autocheck_enabled");

    // The process's one checker, on the shared settings; created on first use, never destroyed.
    static UpdateChecker &shared();

    explicit UpdateChecker(UserDefaults &defaults, QObject *parent = nullptr);

    bool isAutoCheckEnabled() const { return m_autoCheck.isEnabled(); }
    void setAutoCheckEnabled(bool enabled) { m_autoCheck.setEnabled(enabled); }
    bool isCheckingManually() const { return m_isCheckingManually; }
    const std::optional<QString> &lastManualCheckResult() const { return m_lastManualCheckResult; }

    // Clears the last outcome, checks, and sets the new outcome; ignored while a check runs. The outcome
    // is set on a later turn of the event loop, so the checking state shows first.
    Q_INVOKABLE void checkManually();

signals:
    void isAutoCheckEnabledChanged();
    void isCheckingManuallyChanged();
    void lastManualCheckResultChanged();

private:
    QVariant lastManualCheckResultForView() const;
    void setCheckingManually(bool checking);
    void setLastManualCheckResult(const std::optional<QString> &result);

    PersistedSwitch m_autoCheck;
    bool m_isCheckingManually = false;
    std::optional<QString> m_lastManualCheckResult;
};
