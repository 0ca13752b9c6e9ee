#pragma once

#include "local/CPULoadSampler.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqml.h>

class SystemFacts;

// The figures of the Hardware page. While `active` (the page is shown) it samples the processor load and
// the available memory at once and then every 2 seconds; the load stays unknown until the second sample.
class HardwareSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString osName READ osName CONSTANT)
    Q_PROPERTY(QString osVersion READ osVersion CONSTANT)
    Q_PROPERTY(QString cpuModel READ cpuModel CONSTANT)
    Q_PROPERTY(QString architecture READ architecture CONSTANT)
    Q_PROPERTY(QString cores READ cores CONSTANT)
    Q_PROPERTY(QString totalMemoryText READ totalMemoryText CONSTANT)
    // The processor load in per cent; undefined until measured.
    Q_PROPERTY(QVariant cpuUsage READ cpuUsage NOTIFY figuresChanged)
    Q_PROPERTY(double cpuFraction READ cpuFraction NOTIFY figuresChanged)
    Q_PROPERTY(QString cpuUsageText READ cpuUsageText NOTIFY figuresChanged)
    Q_PROPERTY(QString availableMemoryText READ availableMemoryText NOTIFY figuresChanged)
    Q_PROPERTY(double memoryFraction READ memoryFraction NOTIFY figuresChanged)
    Q_PROPERTY(QString memoryUsageText READ memoryUsageText NOTIFY figuresChanged)
    Q_PROPERTY(bool isSampling READ isSampling NOTIFY activeChanged)

public:
    static constexpr int intervalMs = 2000;

    explicit HardwareSettingsModel(QObject *parent = nullptr);
    HardwareSettingsModel(const SystemFacts &facts, QObject *parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isSampling() const { return m_timer.isActive(); }

    QString osName() const;
    QString osVersion() const;
    QString cpuModel() const;
    static QString architecture();
    static QString cores();
    QString totalMemoryText() const;
    QVariant cpuUsage() const;
    double cpuFraction() const;
    QString cpuUsageText() const;
    QString availableMemoryText() const;
    double memoryFraction() const;
    QString memoryUsageText() const;

    // One sample of the live figures.
    void tick();

signals:
    void activeChanged();
    void figuresChanged();

private:
    const SystemFacts &m_facts;
    CPULoadSampler m_sampler;
    QTimer m_timer;
    bool m_active = false;
    qint64 m_totalMemory;
    qint64 m_availableMemory;
    std::optional<double> m_cpuUsage;
};
