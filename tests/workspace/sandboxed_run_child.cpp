// Runs one shell program as the model's runs start, in the environment it is given:
// `sandboxed_run_child <program text>`. Prints what the console showed (ConsoleText.h), then a line
// "exit code: N". The containment test starts it in homes laid out with links, also as another user: a process
// of its own finds out afresh, there, whether the sandbox can start.
#include "ConsoleText.h"
#include "agent/WorkspaceFile.h"
#include "workspace/WorkspaceRunner.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QUuid>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    const WorkspaceFile entry{QStringLiteral("probe.sh"), std::nullopt, QString::fromLocal8Bit(argv[1]), true};
    WorkspaceRunner runner;
    auto run = runner.agentRun({entry}, entry, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), 60);
    const WorkspaceRunner::AgentRunOutcome outcome = QCoro::waitFor(run);
    std::printf("%s\nexit code: %d\n", qPrintable(consoleText(runner)), outcome.exitCode);
    return 0;
}
