#pragma once
// Lets test data rows carry a backend.

#include "local/LocalBackend.h"

#include <QMetaType>

Q_DECLARE_METATYPE(LocalBackend)
