#pragma once

#include "computer/DesktopControlService.h"
#include "support/TaskRunner.h"

#include <QTest>

Q_DECLARE_METATYPE(DesktopResult)

namespace QTest {
template<>
inline char *toString(const DesktopResult &result)
{
    return qstrdup(qPrintable(QString(result.isError ? "error: " : "ok: ") + result.text));
}
} // namespace QTest

// One computer tool call as the agent loop makes it, waited for.
inline DesktopResult call(DesktopTool tool, const QJsonObject &arguments)
{
    return TaskRunner::run(DesktopControlService::execute(tool, arguments));
}

// What the path guard answers for `path` when `action` would change it.
inline QString refusal(const QString &action, const QString &path)
{
    return "Refused: " + action + " is only allowed on paths under your home folder, external volumes, or /tmp — not \"" +
           path + "\", which is a system or out-of-scope location.";
}
