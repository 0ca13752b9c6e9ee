#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// Resident memory of a running process in megabytes (this one by default), from /proc/<pid>/status.
inline double residentMegabytes(const QString &pid = QStringLiteral("self"))
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}
