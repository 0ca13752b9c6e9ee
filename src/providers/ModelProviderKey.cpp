/*
 * Turns a provider key into stored text, prefixed so connections never equal the service.
 */
#include "providers/ModelProviderKey.h"

#include "core/JsonFields.h"

QString ModelProviderKey::storedID() const
{
    if (!m_connectionId)
        return QStringLiteral("tavo");
    return QStringLiteral("custom:") + JsonFields::uuidText(*m_connectionId);
}
