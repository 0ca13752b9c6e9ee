#pragma once

#include <QString>

// The outcome of one computer tool call: the text the model reads, and whether the action failed.
struct DesktopResult {
    bool isError = false;
    QString text;

    bool operator==(const DesktopResult &) const = default;
};
