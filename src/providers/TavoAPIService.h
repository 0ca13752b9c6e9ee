#pragma once

#include "core/APIModel.h"
#include "core/UserFacingError.h"

#include <QCoroTask>
#include <QList>
#include <QUrl>

// The Tavo service: the maker's hosted models.
namespace TavoAPI {

// The service's base address (ending in "/v1"); a loopback server in tests.
QUrl baseURL();

// `path` appended to the base address as further path components ("models" gives ".../v1/models").
QUrl endpoint(const QString &path);

} // namespace TavoAPI

class TavoAPIError : public UserFacingError {
public:
    enum class Kind { badResponse };
    explicit TavoAPIError(Kind kind = Kind::badResponse)
        : UserFacingError(QStringLiteral("Could not load models from the Tavo API.")), m_kind(kind)
    {
    }
    Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

// Client of the Tavo service's public model list; keeps no state.
class TavoAPIService {
public:
    // The supported chat models, sorted by id (case-insensitive, stable). Sends no key. Throws
    // TavoAPIError for a status other than 200 (after retrying gateway errors), DecodeError for a body
    // that is no model list, NetworkError for a failure below HTTP.
    QCoro::Task<QList<APIModel>> fetchModels() const;
};
