#pragma once

#include <QString>
#include <stdexcept>

// A stored or received JSON document that does not have the expected shape; names the offending key.
class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const QString &key, const QString &problem = QStringLiteral("missing or of the wrong type"))
        : std::runtime_error(QStringLiteral("\"%1\": %2").arg(key, problem).toStdString()), m_key(key)
    {
    }
    const QString &key() const noexcept { return m_key; }

private:
    QString m_key;
};
