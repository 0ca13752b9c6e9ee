#pragma once

#include "computer/DesktopResult.h"
#include "core/CancellationToken.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <chrono>

// Runs the model's command line under zsh as the user, with the application's environment and the extended
// search path: in the home folder or the given folder, without a controlling terminal and with the null
// device as input (so nothing can prompt for a password in it), answering with the exit code and the combined
// output. A run is bounded by a time limit and an output cap; what the command started in the background
// ends with it.
namespace ShellRunner {

inline constexpr std::chrono::milliseconds timeLimit{60'000};
inline constexpr qsizetype outputCap = 12000;

// True when a command of the line runs sudo, sudoedit, su, pkexec or doas, by name or by path, in any letter
// case, or when the line nests command lines deeper than they are read; the words elsewhere (an argument, a
// file name) do not count. Linear in the line's length. A filter only, so a command can always get
// past it; what keeps a run from gaining rights is that it has no terminal and no input to read a password
// from.
bool mentionsSudo(const QString &command);

// Runs the `command` argument in `working_directory` (when that is a text). Stopping `stop` ends the run at
// once. Never fails: every problem is a result with isError set.
QCoro::Task<DesktopResult> run(QJsonObject arguments, CancellationToken stop = {},
                               std::chrono::milliseconds limit = timeLimit);

} // namespace ShellRunner
