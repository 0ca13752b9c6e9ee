#pragma once

#include <QString>
#include <stdexcept>

// Base of every error whose message is shown to the user as it stands: what() is that exact text.
class UserFacingError : public std::runtime_error {
public:
    explicit UserFacingError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const noexcept { return m_text; }

private:
    QString m_text;
};
