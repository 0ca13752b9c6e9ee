/*
 * Builds the two runner errors, composing the full user text up front and keeping the kind,
 * backend and bare message beside it.
 */
#include "local/LocalAIError.h"

#include "core/PlatformTerms.h"

LocalAIError LocalAIError::notInstalled(LocalBackend backend)
{
    const QString name = displayName(backend);
    const QString how = installsFromPage(backend) ? QStringLiteral("download it from ") + installCommand(backend)
                                                  : installCommand(backend);
    // Localising comes before the values are filled in, so it can't alter them. The first value
    // fills both %1 places.
    const QString text = PlatformTerms::localized(QStringLiteral("%1 isn't installed on this Mac. Install it (%2) — see Settings → %1."))
                             .arg(name, how);
    return LocalAIError(Kind::notInstalled, backend, QString(), text);
}

LocalAIError LocalAIError::startFailed(LocalBackend backend, const QString &message)
{
    return LocalAIError(Kind::startFailed, backend, message, displayName(backend) + QStringLiteral(" couldn't start: ") + message);
}
