#pragma once

#include <QString>

// One row of the MCP service catalogue. Two definitions are the same service when their ids are equal.
struct MCPServerDefinition {
    QString id;          // short lower-case id that tool blocks and native tool names use, e.g. "github"
    QString displayName; // the service's name as people see it, e.g. "GitHub"
    QString logoAssetName;

    bool operator==(const MCPServerDefinition &other) const { return id == other.id; }
};
