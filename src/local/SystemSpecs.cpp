/*
 * Answers questions about the machine's memory, disk, processor and system. The overloads taking
 * `facts` hold the fallbacks, and those without arguments pass them the running system, so both
 * follow the same rules. Free disk space and the Apple Silicon test have no such overload and
 * always ask the running system.
 */
#include "local/SystemSpecs.h"

#include "platform/SystemFacts.h"

#include <QDir>
#include <QSysInfo>

namespace SystemSpecs {

qint64 physicalMemory(const SystemFacts &facts)
{
    return facts.physicalMemory().value_or(0);
}

qint64 physicalMemory()
{
    return physicalMemory(SystemFacts::system());
}

qint64 availableMemory(const SystemFacts &facts)
{
    if (const auto available = facts.availableMemory())
        return *available;
    // With 16 GB of physical memory this gives 8 GB; when that is unknown too, the result is 0.
    return physicalMemory(facts) / 2;
}

qint64 availableMemory()
{
    return availableMemory(SystemFacts::system());
}

std::optional<qint64> freeDiskSpace()
{
    return SystemFacts::system().freeDiskSpace(QDir::homePath());
}

QString cpuModel(const SystemFacts &facts)
{
    return facts.cpuModel().value_or(QStringLiteral("Unknown"));
}

QString cpuModel()
{
    return cpuModel(SystemFacts::system());
}

QString osName(const SystemFacts &facts)
{
    return facts.osName().value_or(QStringLiteral("Linux"));
}

QString osName()
{
    return osName(SystemFacts::system());
}

QString osVersion(const SystemFacts &facts)
{
    return facts.osVersion().value_or(QSysInfo::kernelVersion());
}

QString osVersion()
{
    return osVersion(SystemFacts::system());
}

bool isAppleSilicon()
{
    return SystemFacts::system().isAppleSilicon();
}

} // namespace SystemSpecs
