#include "images/TavoImageModels.h"

namespace TavoImageModels {

QCoro::Task<QList<APIModel>> fetchAvailable()
{
    co_return QList<APIModel>();
}

} // namespace TavoImageModels
