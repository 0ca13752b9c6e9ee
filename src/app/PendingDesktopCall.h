#pragma once

#include <QString>
#include <optional>

// A computer-control action waiting for the user's decision. Not stored.
struct PendingDesktopCall {
    QString summary{};               // one line saying what the action does
    std::optional<QString> detail{}; // more of it, such as the command or script

    bool operator==(const PendingDesktopCall &) const = default;
};
