/*
 * Passes the checker's state on to the banner and the user's choices back to the checker. Only the
 * last manifest on offer is kept here; the rest is read from the checker at each call. The
 * constructor takes over an offer that already exists, then turns the checker's two signals into
 * the three of this class.
 */
#include "views/update/UpdateOffer.h"

#include "update/UpdateChecker.h"

UpdateOffer::UpdateOffer(QObject *parent) : UpdateOffer(UpdateChecker::shared(), parent) {}

UpdateOffer::UpdateOffer(UpdateChecker &checker, QObject *parent)
    : QObject(parent), m_checker(checker), m_shown(checker.available())
{
    connect(&m_checker, &UpdateChecker::availableChanged, this, [this] {
        // A withdrawn offer does not overwrite m_shown, so only isOffered changes. A manifest
        // equal to the one shown sends no offerChanged either.
        if (m_checker.available() && m_checker.available() != m_shown) {
            m_shown = m_checker.available();
            emit offerChanged();
        }
        emit isOfferedChanged();
    });
    connect(&m_checker, &UpdateChecker::downloadStateChanged, this, &UpdateOffer::stateChanged);
}

QString UpdateOffer::version() const
{
    return m_shown ? m_shown->latestVersion : QString();
}

QString UpdateOffer::releaseNotes() const
{
    // Gives an empty string both before any offer and for an offer without notes.
    return m_shown ? m_shown->releaseNotes.value_or(QString()) : QString();
}

bool UpdateOffer::isOffered() const
{
    return m_checker.available().has_value();
}

QString UpdateOffer::state() const
{
    using Kind = UpdateChecker::DownloadState::Kind;
    switch (m_checker.downloadState().kind) {
    case Kind::Idle:
        return QStringLiteral("idle");
    case Kind::Downloading:
        return QStringLiteral("downloading");
    case Kind::Installing:
        return QStringLiteral("installing");
    case Kind::Relaunching:
        return QStringLiteral("relaunching");
    case Kind::Failed:
        return QStringLiteral("failed");
    }
    // Reached only when no case matches; leaving out a default lets a compiler warn about an
    // unhandled kind.
    return QStringLiteral("idle");
}

QVariant UpdateOffer::fraction() const
{
    const std::optional<double> fraction = m_checker.downloadState().fraction;
    // An invalid QVariant reaches QML as undefined, which keeps an unknown fraction apart from 0.
    return fraction ? QVariant(*fraction) : QVariant();
}

QString UpdateOffer::failureMessage() const
{
    return m_checker.downloadState().message;
}

void UpdateOffer::updateNow()
{
    m_checker.updateNow();
}

void UpdateOffer::remindLater()
{
    m_checker.remindLater();
}

void UpdateOffer::cancelDownload()
{
    m_checker.cancelDownload();
}
