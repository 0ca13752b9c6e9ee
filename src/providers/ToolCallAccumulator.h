#pragma once

#include "providers/NativeToolConfig.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// Gathers the native tool calls of one reply, streamed piece by piece or whole, and at the end of the
// turn turns them into the fenced tool blocks that the tool executor runs like blocks the model wrote.
class ToolCallAccumulator {
public:
    // The "delta" object of one streamed chunk: name and argument fragments are appended per call index.
    void ingest(const QJsonObject &delta);
    // The "tool_calls" array of a reply that came as one document.
    void ingestComplete(const QJsonArray &toolCalls);

    // "\n\n" and the blocks of the calls in index order, joined by blank lines; nothing when no call
    // makes a block (a call without a name, or one that is neither search, computer nor MCP).
    std::optional<QString> fencedBlocks(const QHash<QString, NativeToolTarget> &nameMap) const;

private:
    struct Partial {
        QString name;
        QString arguments;
    };
    QHash<qint64, Partial> m_partials;
};
