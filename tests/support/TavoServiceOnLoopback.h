#pragma once

#include "support/ScopedEnvironment.h"

#include <QUrl>

// Points the Tavo service's base address at a loopback server while it lives; guards replaced by newer ones
// end in any order without undoing the newer address.
class TavoServiceOnLoopback {
public:
    explicit TavoServiceOnLoopback(const QUrl &base) : m_address("OVRI_TAVO_BASE_URL", base.toString().toUtf8()) {}

private:
    ScopedEnvironment m_address;
};
