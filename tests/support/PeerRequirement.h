#pragma once
// Tests that drive real peers (the npm clients and servers of tests/peers, Chromium) need them installed by
// scripts/setup. Where one is missing the test is skipped, so a developer's machine without them still runs
// the rest; under CI (CI=true) it fails instead, so a broken install step cannot hide the protocol tests.

#include <QTest>

namespace PeerRequirement {

inline bool underContinuousIntegration()
{
    return qEnvironmentVariable("CI") == u"true";
}

} // namespace PeerRequirement

// In a test function (a skip or failure inside a helper would not end the test).
#define SKIP_OR_FAIL_WITHOUT_PEER(message)                                                               \
    do {                                                                                                 \
        if (PeerRequirement::underContinuousIntegration())                                               \
            QFAIL(message);                                                                              \
        QSKIP(message);                                                                                  \
    } while (false)
