#pragma once

#include "core/CancellationToken.h"

#include <QCoroTask>
#include <chrono>

// Waits for `duration` on a monotonic timer; returns early, without an error, once `cancel` fires.
QCoro::Task<void> cancellableWait(std::chrono::milliseconds duration, CancellationToken cancel);
