/*
 * Derives what the banner shows from two stored values, the state's name and the downloaded
 * fraction. A setter sends the shared changed signal only when its value differs, and bindings
 * then call the getters again. A state without a branch of its own gets the last return of the
 * getter.
 */
#include "views/update/UpdateBannerContent.h"

#include <cmath>

namespace {

// The fill while the progress is not known.
constexpr double unknownProgressFill = 0.35;

} // namespace

void UpdateBannerContent::setState(const QString &state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit changed();
}

void UpdateBannerContent::setFraction(const QVariant &fraction)
{
    if (fraction == m_fraction)
        return;
    m_fraction = fraction;
    emit changed();
}

// A fraction left over from a download does not count in another state, and an undefined or null
// value is not taken for 0.
bool UpdateBannerContent::knowsFraction() const
{
    return m_state == QLatin1String("downloading") && m_fraction.isValid() && !m_fraction.isNull();
}

QString UpdateBannerContent::symbol() const
{
    if (m_state == QLatin1String("relaunching"))
        return QStringLiteral("checkmark.circle.fill");
    if (m_state == QLatin1String("failed"))
        return QStringLiteral("exclamationmark.triangle.fill");
    return QStringLiteral("arrow.down.circle.fill");
}

QString UpdateBannerContent::statusLine() const
{
    if (m_state == QLatin1String("downloading"))
        return QStringLiteral("Downloading Update");
    if (m_state == QLatin1String("installing"))
        return QStringLiteral("Installing");
    if (m_state == QLatin1String("relaunching"))
        return QStringLiteral("Restarting Ovri");
    if (m_state == QLatin1String("failed"))
        return QStringLiteral("Update Failed");
    return QStringLiteral("Update Available");
}

bool UpdateBannerContent::offersActions() const
{
    // After a failure the actions come back, so the user can try again or close the banner.
    return m_state == QLatin1String("idle") || m_state == QLatin1String("failed");
}

bool UpdateBannerContent::offersCancel() const
{
    return m_state == QLatin1String("downloading");
}

double UpdateBannerContent::progressFill() const
{
    if (m_state == QLatin1String("relaunching"))
        return 1.0;
    // Installing gets the fixed fill even when a fraction is still stored, as does a download
    // whose fraction is not known.
    return knowsFraction() ? m_fraction.toDouble() : unknownProgressFill;
}

QString UpdateBannerContent::progressLabel() const
{
    if (m_state == QLatin1String("installing"))
        return QStringLiteral("Installing…");
    if (m_state == QLatin1String("relaunching"))
        return QStringLiteral("Restarting…");
    // The percentage is cut, not rounded: 0.999 gives 99%.
    if (knowsFraction())
        return QString::number(qint64(std::trunc(m_fraction.toDouble() * 100))) + QLatin1Char('%');
    return QStringLiteral("Downloading…");
}
