#pragma once

#include <QString>

// Shared by the termination test and its child process.
namespace TerminationTest {
// The child saves this setting (a value large enough to still be on its way to the disk) just before it
// says it is ready, and the test ends it at once.
inline const QString savedKey = QStringLiteral("saved_just_before_the_end");
constexpr int savedLength = 4 << 20;
} // namespace TerminationTest
