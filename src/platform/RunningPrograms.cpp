/*
 * Finds running processes by walking the numbered folders of /proc and sends SIGTERM to those that
 * match a command. A process is compared by the file it executes or by the script path among its
 * arguments, and then by the arguments that follow. Paths are resolved through links before they
 * are compared.
 */
#include "platform/RunningPrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <unistd.h>

namespace {

// Arguments in cmdline each end with a zero byte: "sh\0/a/b\0" splits into "sh", "/a/b" and an
// empty entry, which is dropped. An empty file likewise gives an empty list.
QStringList argumentsOf(const QString &processFolder)
{
    QFile file(processFolder + QStringLiteral("/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray &argument : file.readAll().split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast(); // the list ends with a terminator
    return arguments;
}

// A path that does not resolve is kept as it is, so it can still be compared as text.
QString canonical(const QString &path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}

// True when the process runs `program` with `fixedArguments` first: directly, or as a script whose
// interpreter the system started with the script's path as its first argument.
bool runs(const QString &processFolder, const QString &program, const QStringList &fixedArguments)
{
    const QStringList arguments = argumentsOf(processFolder);
    // Too few arguments make the slice shorter and the comparison false; with no fixed arguments
    // both sides are empty and it holds.
    const auto startsWithFixed = [&](qsizetype from) {
        return arguments.mid(from, fixedArguments.size()) == fixedArguments;
    };
    const QString executable = QFileInfo(processFolder + QStringLiteral("/exe")).symLinkTarget();
    // Argument 0 is the program's own name, so the fixed ones start at 1.
    if (!executable.isEmpty() && canonical(executable) == program && startsWithFixed(1))
        return true;
    // For a script, argument 0 is the interpreter and 1 the script, so they start at 2. A relative
    // script path is not matched, since it would be resolved against this application's working
    // folder.
    return arguments.size() > 1 && QDir::isAbsolutePath(arguments[1]) && canonical(arguments[1]) == program &&
           startsWithFixed(2);
}

} // namespace

int RunningPrograms::askToQuit(const QStringList &command)
{
    if (command.isEmpty())
        return 0;
    const QString program = canonical(command[0]);
    const QStringList fixedArguments = command.mid(1);
    const QString self = QString::number(::getpid());
    int asked = 0;
    const QDir processes(QStringLiteral("/proc"));
    for (const QFileInfo &process : processes.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const pid_t pid = process.fileName().toInt(&isNumber);
        if (!isNumber || process.fileName() == self || process.ownerId() != ::getuid())
            continue;
        // Only a signal that was delivered counts; a process that ended since the listing makes
        // kill fail and is passed over.
        if (runs(process.filePath(), program, fixedArguments) && ::kill(pid, SIGTERM) == 0)
            ++asked;
    }
    return asked;
}
