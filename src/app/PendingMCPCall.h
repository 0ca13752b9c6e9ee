#pragma once

#include <QString>

// A remote MCP tool call waiting for the user's allow or deny. Not stored.
struct PendingMCPCall {
    QString serverDisplayName{};
    QString tool{};
    QString argumentsJSON{};

    bool operator==(const PendingMCPCall &) const = default;
};
