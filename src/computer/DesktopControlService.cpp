#include "computer/DesktopControlService.h"

QCoro::Task<DesktopResult> DesktopControlService::execute(DesktopTool tool, QJsonObject)
{
    // The tools' own implementations are not part of this build yet; the model learns that nothing happened.
    co_return DesktopResult{true, DesktopTools::displayName(tool) +
                                      " isn't available in this version of the app yet — nothing was done."};
}
