#include "providers/ModelProviderKey.h"

QString ModelProviderKey::storedID() const
{
    if (!m_connectionId)
        return QStringLiteral("tavo");
    return QStringLiteral("custom:") + m_connectionId->toString(QUuid::WithoutBraces).toUpper();
}
