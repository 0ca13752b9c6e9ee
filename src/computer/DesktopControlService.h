#pragma once

#include "computer/DesktopResult.h"
#include "computer/DesktopTool.h"

#include <QCoroTask>
#include <QJsonObject>

// Carries out computer tool calls. Never throws: every failure is a result with isError set.
namespace DesktopControlService {

QCoro::Task<DesktopResult> execute(DesktopTool tool, QJsonObject arguments);

} // namespace DesktopControlService
