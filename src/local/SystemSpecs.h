#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class SystemFacts;

// The facts the model-fit estimate and the hardware page judge by, with their fallbacks. Every call reads
// the system afresh. `facts` is the running system unless a test gives a fake one.
namespace SystemSpecs {

// Bytes of physical memory; 0 when unknown.
qint64 physicalMemory(const SystemFacts &facts);
qint64 physicalMemory();
// Memory that can be handed out now; half the physical memory when it cannot be read.
qint64 availableMemory(const SystemFacts &facts);
qint64 availableMemory();
// Free space of the volume holding the home folder; nothing when it cannot be read.
std::optional<qint64> freeDiskSpace();
// The processor's model name, or "Unknown".
QString cpuModel(const SystemFacts &facts);
QString cpuModel();
// The system's name ("Debian GNU/Linux"), or "Linux".
QString osName(const SystemFacts &facts);
QString osName();
// The system's version ("12"), or the kernel's version when the system names none.
QString osVersion(const SystemFacts &facts);
QString osVersion();
bool isAppleSilicon();

} // namespace SystemSpecs
