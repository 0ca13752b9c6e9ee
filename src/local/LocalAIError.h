#pragma once

#include "core/UserFacingError.h"
#include "local/LocalBackend.h"

// A runner that is missing or could not be started; what() is the text the user reads.
class LocalAIError : public UserFacingError {
public:
    enum class Kind { notInstalled, startFailed };

    // "<Name> isn't installed on this computer. Install it (<command>) — see Settings → <Name>."
    static LocalAIError notInstalled(LocalBackend backend);
    // "<Name> couldn't start: <message>"
    static LocalAIError startFailed(LocalBackend backend, const QString &message);

    Kind kind() const noexcept { return m_kind; }
    LocalBackend backend() const noexcept { return m_backend; }
    // The message of a start failure (empty for a missing runner).
    const QString &message() const noexcept { return m_message; }

private:
    LocalAIError(Kind kind, LocalBackend backend, const QString &message, const QString &text)
        : UserFacingError(text), m_kind(kind), m_backend(backend), m_message(message)
    {
    }

    Kind m_kind;
    LocalBackend m_backend;
    QString m_message;
};
