#include "core/APIKeyChanges.h"

APIKeyChanges &APIKeyChanges::shared()
{
    static APIKeyChanges changes;
    return changes;
}
