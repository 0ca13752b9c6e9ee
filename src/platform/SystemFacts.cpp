/*
 * Reads small text files of the system under m_root, picks out one line and turns it into a typed
 * value. The public getters name the key, while memInfoBytes(), cpuInfoValue() and
 * osReleaseValue() do the searching and take the first match. A file that cannot be opened or a
 * key that is not found gives an empty optional, which is distinct from a real value of zero.
 */
#include "platform/SystemFacts.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>

namespace {

std::optional<QByteArray> readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Files under /proc report a size of 0: read until the end instead of by size.
    return file.readAll();
}

QString trimmedSpacesAndTabs(QString text)
{
    // Narrower than QString::trimmed(): other white space, such as a carriage return, stays.
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

const SystemFacts &SystemFacts::system()
{
    static const SystemFacts facts;
    return facts;
}

SystemFacts::SystemFacts(QString root) : m_root(std::move(root)) {}

QString SystemFacts::path(const QString &systemPath) const
{
    // A root of "/" first gives "//proc/meminfo", which cleanPath() reduces to "/proc/meminfo"; a
    // test's "/tmp/fake" gives "/tmp/fake/proc/meminfo".
    return QDir::cleanPath(m_root + QLatin1Char('/') + systemPath);
}

std::optional<qint64> SystemFacts::memInfoBytes(const QString &key) const
{
    const auto text = readSmallFile(path(QStringLiteral("proc/meminfo")));
    if (!text)
        return std::nullopt;
    // The colon belongs to the prefix, so a longer key that starts with the same letters does not
    // match.
    const QByteArray prefix = key.toLatin1() + ':';
    for (const QByteArray &line : text->split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        // "MemTotal:   16384000 kB" becomes the fields "16384000" and "kB"; the result is 16384000
        // * 1024 = 16777216000 bytes.
        const QList<QByteArray> fields = line.mid(prefix.size()).simplified().split(' ');
        bool ok = false;
        const qint64 kibibytes = fields.first().toLongLong(&ok);
        // The bound is checked before the multiplication, since a signed overflow would be
        // undefined behaviour.
        if (!ok || kibibytes < 0 || kibibytes > std::numeric_limits<qint64>::max() / 1024)
            return std::nullopt;
        return kibibytes * 1024;
    }
    return std::nullopt;
}

std::optional<qint64> SystemFacts::physicalMemory() const
{
    return memInfoBytes(QStringLiteral("MemTotal"));
}

std::optional<qint64> SystemFacts::availableMemory() const
{
    return memInfoBytes(QStringLiteral("MemAvailable"));
}

std::optional<qint64> SystemFacts::freeDiskSpace(const QString &folder) const
{
    // The folder is used as given, without m_root in front, so this asks about the real volume
    // even for a fake tree.
    const QStorageInfo volume(folder);
    if (!volume.isValid() || !volume.isReady())
        return std::nullopt;
    const qint64 available = volume.bytesAvailable();
    if (available < 0)
        return std::nullopt;
    return available;
}

std::optional<QString> SystemFacts::cpuInfoValue(const QByteArray &field) const
{
    const auto text = readSmallFile(path(QStringLiteral("proc/cpuinfo")));
    if (!text)
        return std::nullopt;
    for (const QByteArray &line : text->split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Names are padded with tabs before the colon, hence the trim. Only the first colon splits
        // the line, so a value may contain more of them.
        if (colon < 0 || line.left(colon).trimmed() != field)
            continue;
        return trimmedSpacesAndTabs(QString::fromUtf8(line.mid(colon + 1)));
    }
    return std::nullopt;
}

std::optional<QString> SystemFacts::cpuModel() const
{
    return cpuInfoValue("model name");
}

bool SystemFacts::isAppleSilicon() const
{
    // An empty optional compares unequal to the string, so a missing file or field gives false.
    return cpuInfoValue("CPU implementer") == QStringLiteral("0x61");
}

std::optional<SystemFacts::CpuTicks> SystemFacts::cpuTicks() const
{
    const auto text = readSmallFile(path(QStringLiteral("proc/stat")));
    if (!text)
        return std::nullopt;
    const QByteArray firstLine = text->left(text->indexOf('\n'));
    const QList<QByteArray> fields = firstLine.simplified().split(' ');
    // The label and the four counters up to idle are required; later ones that are absent stay 0.
    if (fields.size() < 5 || fields.first() != "cpu")
        return std::nullopt;
    // user nice system idle iowait irq softirq steal (the later ones are missing on old kernels)
    quint64 counts[8] = {};
    for (qsizetype i = 1; i < fields.size() && i <= 8; ++i) {
        bool ok = false;
        counts[i - 1] = fields.at(i).toULongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    // "cpu 100 5 30 800 20 1 2 3" gives user 100, nice 5, system 30 + 1 + 2 + 3 = 36 and idle 800
    // + 20 = 820. Columns after the eighth are ignored.
    return CpuTicks{
        .user = counts[0],
        .system = counts[2] + counts[5] + counts[6] + counts[7],
        .idle = counts[3] + counts[4],
        .nice = counts[1],
    };
}

std::optional<QString> SystemFacts::osReleaseValue(const QString &key) const
{
    // The second file is tried only when the first cannot be opened, not when the first lacks the
    // key.
    auto text = readSmallFile(path(QStringLiteral("etc/os-release")));
    if (!text)
        text = readSmallFile(path(QStringLiteral("usr/lib/os-release")));
    if (!text)
        return std::nullopt;
    const QByteArray prefix = key.toLatin1() + '=';
    for (const QByteArray &line : text->split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        QString value = QString::fromUtf8(line.mid(prefix.size())).trimmed();
        // Quotes go only as a matching pair, and the size check keeps a lone quote from counting
        // as both ends.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

std::optional<QString> SystemFacts::osName() const
{
    return osReleaseValue(QStringLiteral("NAME"));
}

std::optional<QString> SystemFacts::osVersion() const
{
    return osReleaseValue(QStringLiteral("VERSION_ID"));
}

int SystemFacts::activeProcessorCount()
{
    return std::max(1, QThread::idealThreadCount());
}

QString SystemFacts::architecture()
{
    return QSysInfo::currentCpuArchitecture();
}
