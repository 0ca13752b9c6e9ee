#pragma once

#include <QString>
#include <optional>

// What the tool executor answers one finished reply with.
struct AgentToolRun {
    QString resultsText;                   // the whole tool-results message: header and sections
    std::optional<QString> errorSignature; // path|exit code|output tail of the reply's last run, when it failed

    bool operator==(const AgentToolRun &) const = default;
};
