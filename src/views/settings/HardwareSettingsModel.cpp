/*
 * Turns raw system readings into the texts and fractions that QML shows. Fixed facts are read on
 * request or once at construction, while a timer drives tick() for the processor load and
 * available memory, which are kept in members. The getters only format those members, so
 * figuresChanged tells QML to read them all again.
 */
#include "HardwareSettingsModel.h"

#include "local/SystemSpecs.h"
#include "platform/SystemFacts.h"

#include <algorithm>

namespace {

// Decimal gigabytes: 17179869184 bytes (16 GiB) read "17.18 GB".
QString gigabytes(qint64 bytes)
{
    return QString::asprintf("%.2f GB", double(bytes) / 1e9);
}

QString percent(double value)
{
    return QString::asprintf("%.2f%%", value);
}

} // namespace

HardwareSettingsModel::HardwareSettingsModel(QObject *parent) : HardwareSettingsModel(SystemFacts::system(), parent) {}

// The total is read once and kept. Available memory is read here too, so its text has a figure
// before the first tick.
HardwareSettingsModel::HardwareSettingsModel(const SystemFacts &facts, QObject *parent)
    : QObject(parent),
      m_facts(facts),
      m_sampler(facts),
      m_totalMemory(SystemSpecs::physicalMemory(facts)),
      m_availableMemory(SystemSpecs::availableMemory(facts))
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &HardwareSettingsModel::tick);
}

void HardwareSettingsModel::setActive(bool active)
{
    // Without this, setting true twice would take an extra sample and restart the interval.
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        // The timer first fires a full interval after its start, so the first sample is taken by
        // hand.
        tick();
        m_timer.start();
    } else {
        m_timer.stop();
    }
    // Emitted after the timer has changed, because isSampling reads the timer and shares this
    // signal.
    emit activeChanged();
}

void HardwareSettingsModel::tick()
{
    // A sample without a figure leaves the last one shown.
    if (const auto load = m_sampler.sample())
        m_cpuUsage = load;
    m_availableMemory = SystemSpecs::availableMemory(m_facts);
    emit figuresChanged();
}

QString HardwareSettingsModel::osName() const
{
    return SystemSpecs::osName(m_facts);
}

QString HardwareSettingsModel::osVersion() const
{
    return SystemSpecs::osVersion(m_facts);
}

QString HardwareSettingsModel::cpuModel() const
{
    return SystemSpecs::cpuModel(m_facts);
}

QString HardwareSettingsModel::architecture()
{
    return SystemFacts::architecture();
}

QString HardwareSettingsModel::cores()
{
    return QString::number(SystemFacts::activeProcessorCount());
}

QString HardwareSettingsModel::totalMemoryText() const
{
    return gigabytes(m_totalMemory);
}

QVariant HardwareSettingsModel::cpuUsage() const
{
    // An invalid QVariant reaches QML as undefined.
    return m_cpuUsage ? QVariant(*m_cpuUsage) : QVariant();
}

double HardwareSettingsModel::cpuFraction() const
{
    // An unknown load counts as 0, and a load above 100 per cent still gives 1.
    return std::clamp(m_cpuUsage.value_or(0) / 100.0, 0.0, 1.0);
}

QString HardwareSettingsModel::cpuUsageText() const
{
    return m_cpuUsage ? percent(*m_cpuUsage) : QStringLiteral("Measuring…");
}

QString HardwareSettingsModel::availableMemoryText() const
{
    return gigabytes(m_availableMemory);
}

double HardwareSettingsModel::memoryFraction() const
{
    if (m_totalMemory <= 0)
        return 0;
    // Available memory read a moment after the total may exceed it: the memory in use is never negative.
    const qint64 used = std::max<qint64>(0, m_totalMemory - m_availableMemory);
    // A total of 16 GB with 4 GB available gives 0.75, shown as "75.00%".
    return std::min(1.0, double(used) / double(m_totalMemory));
}

QString HardwareSettingsModel::memoryUsageText() const
{
    return percent(memoryFraction() * 100);
}
