#include "computer/DesktopControlService.h"

#include "computer/DesktopFileTools.h"
#include "computer/ShellRunner.h"

QCoro::Task<DesktopResult> DesktopControlService::execute(DesktopTool tool, QJsonObject arguments,
                                                          CancellationToken stop)
{
    switch (tool) {
    case DesktopTool::list_directory:
        co_return DesktopFileTools::listDirectory(arguments);
    case DesktopTool::move_item:
        co_return DesktopFileTools::moveItem(arguments);
    case DesktopTool::create_folder:
        co_return DesktopFileTools::createFolder(arguments);
    case DesktopTool::trash_item:
        co_return DesktopFileTools::trashItem(arguments);
    case DesktopTool::run_shell: {
        QCoro::Task<DesktopResult> run = ShellRunner::run(std::move(arguments), stop);
        co_return co_await std::move(run);
    }
    default:
        break;
    }
    // The tools' own implementations are not part of this build yet; the model learns that nothing happened.
    co_return DesktopResult{true, DesktopTools::displayName(tool) +
                                      " isn't available in this version of the app yet — nothing was done."};
}
