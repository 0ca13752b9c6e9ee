#include "update/UpdateChecker.h"

#include "platform/UserDefaults.h"

#include <QTimer>

UpdateChecker &UpdateChecker::shared()
{
    static UpdateChecker *checker = new UpdateChecker(UserDefaults::shared());
    return *checker;
}

UpdateChecker::UpdateChecker(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_autoCheck(defaults, autoCheckKey, true)
{
    connect(&m_autoCheck, &PersistedSwitch::isEnabledChanged, this, &UpdateChecker::isAutoCheckEnabledChanged);
}

void UpdateChecker::checkManually()
{
    if (m_isCheckingManually)
        return;
    setCheckingManually(true);
    setLastManualCheckResult(std::nullopt);
    QTimer::singleShot(0, this, [this] {
        setLastManualCheckResult(QStringLiteral("Couldn't reach the update server. Try again later."));
        setCheckingManually(false);
    });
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
