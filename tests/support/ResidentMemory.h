#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <malloc.h>

// A figure of a running process's memory in megabytes (`field` of /proc/<pid>/status, e.g. "VmRSS:").
inline double processStatusMegabytes(const char *field, const QString &pid = QStringLiteral("self"))
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Resident memory of a running process in megabytes (this one by default).
inline double residentMegabytes(const QString &pid = QStringLiteral("self"))
{
    return processStatusMegabytes("VmRSS:", pid);
}

// This process's peak resident memory in megabytes since the last `resetPeakResidentMemory()`.
inline double peakResidentMegabytes()
{
    return processStatusMegabytes("VmHWM:");
}

// What an allocator may keep resident beyond what the process holds, in megabytes: AddressSanitizer sets
// freed blocks aside (256 MB by default) before it hands their memory out again, so under it a peak grows with
// what was freed as well as with what is held.
inline double allocatorSetAsideMegabytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return 256;
#else
    return 0;
#endif
}

// Starts counting the peak of this process's resident memory afresh from now.
inline void resetPeakResidentMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// What the C heap has handed out and not taken back, in megabytes: unlike resident memory it leaves out freed
// pages the allocator keeps for later, so it tells objects that stay from memory that was used and given back.
inline double heapInUseMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}
