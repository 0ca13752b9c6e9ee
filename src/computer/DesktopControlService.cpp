#include "computer/DesktopControlService.h"

#include "computer/DesktopAppTools.h"
#include "computer/DesktopFileTools.h"
#include "computer/ShellRunner.h"

#include <QCoroFuture>
#include <QtConcurrentRun>

namespace {

using Handler = DesktopResult (*)(const QJsonObject &);

Handler handlerFor(DesktopTool tool)
{
    switch (tool) {
    case DesktopTool::list_directory:
        return DesktopFileTools::listDirectory;
    case DesktopTool::move_item:
        return DesktopFileTools::moveItem;
    case DesktopTool::create_folder:
        return DesktopFileTools::createFolder;
    case DesktopTool::trash_item:
        return DesktopFileTools::trashItem;
    case DesktopTool::open_app:
        return DesktopAppTools::openApp;
    case DesktopTool::quit_app:
        return DesktopAppTools::quitApp;
    case DesktopTool::open_url:
        return DesktopAppTools::openURL;
    case DesktopTool::open_path:
        return DesktopAppTools::openPath;
    case DesktopTool::run_applescript:
        return DesktopAppTools::runAppleScript;
    case DesktopTool::run_shell:
        break; // a child process of its own, see execute()
    }
    return nullptr;
}

} // namespace

QCoro::Task<DesktopResult> DesktopControlService::execute(DesktopTool tool, QJsonObject arguments,
                                                          CancellationToken stop)
{
    if (tool == DesktopTool::run_shell) {
        // The shell runs as a child process whose output and end arrive as events; nothing here blocks.
        QCoro::Task<DesktopResult> run = ShellRunner::run(std::move(arguments), stop);
        co_return co_await std::move(run);
    }
    // The other tools wait on the file system or the desktop, so they run on a worker thread.
    QFuture<DesktopResult> work = QtConcurrent::run(handlerFor(tool), std::move(arguments));
    co_return co_await std::move(work);
}
