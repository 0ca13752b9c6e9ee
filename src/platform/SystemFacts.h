#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// Facts about this computer, read afresh at each call from /proc, /etc/os-release and the file system.
// `root` stands in front of every system path, so tests read a fake tree of their own; nothing is cached.
class SystemFacts {
public:
    // Tick counters of all processors together, as /proc/stat counts them since boot.
    struct CpuTicks {
        quint64 user = 0;
        quint64 system = 0; // system, interrupts and stolen time
        quint64 idle = 0;   // idle and waiting for input or output
        quint64 nice = 0;
    };

    // The facts of the running system.
    static const SystemFacts &system();

    explicit SystemFacts(QString root = QStringLiteral("/"));

    // "MemTotal" in bytes; nothing when /proc/meminfo holds no readable figure.
    std::optional<qint64> physicalMemory() const;
    // "MemAvailable" in bytes: what can be handed out without swapping.
    std::optional<qint64> availableMemory() const;
    // Bytes an ordinary user may still write on the volume holding `path`; nothing when it cannot be read.
    std::optional<qint64> freeDiskSpace(const QString &path) const;
    // The first "model name" of /proc/cpuinfo, trimmed of spaces and tabs.
    std::optional<QString> cpuModel() const;
    // The first line ("cpu …") of /proc/stat.
    std::optional<CpuTicks> cpuTicks() const;
    // True when /proc/cpuinfo names Apple as the processors' implementer.
    bool isAppleSilicon() const;
    // "NAME" and "VERSION_ID" of os-release (/etc, else /usr/lib), quotes removed.
    std::optional<QString> osName() const;
    std::optional<QString> osVersion() const;

    // The processors this process may run on, at least 1.
    static int activeProcessorCount();
    // The processor architecture the system runs on ("x86_64", "arm64", …).
    static QString architecture();

private:
    QString path(const QString &systemPath) const;
    std::optional<QString> cpuInfoValue(const QByteArray &field) const;
    std::optional<QString> osReleaseValue(const QString &key) const;
    std::optional<qint64> memInfoBytes(const QString &key) const;

    QString m_root;
};
