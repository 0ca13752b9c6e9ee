#pragma once

#include "computer/DesktopResult.h"
#include "computer/DesktopTool.h"
#include "core/CancellationToken.h"

#include <QCoroTask>
#include <QJsonObject>

// Carries out computer tool calls. Never throws: every failure is a result with isError set.
namespace DesktopControlService {

// Runs `tool` with the call's arguments; stopping `stop` ends a running shell command at once.
QCoro::Task<DesktopResult> execute(DesktopTool tool, QJsonObject arguments, CancellationToken stop = {});

} // namespace DesktopControlService
