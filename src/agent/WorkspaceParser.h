#pragma once

#include "agent/WorkspaceFile.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <optional>
#include <variant>

// Reads the fenced tool blocks that models write into their replies: file blocks (an opening fence with a
// path attribute) and blocks tagged "ovri:<kind>" (older replies: "tavo:<kind>"). Stateless and pure; safe
// on any thread. CR LF and lone CR count as line ends like LF.
namespace WorkspaceParser {

struct EditPayload {
    QString search;
    QString replace;
    bool operator==(const EditPayload &) const = default;
};

struct WriteEvent {
    WorkspaceFile file;
    bool operator==(const WriteEvent &) const = default;
};
struct EditEvent {
    QString path;
    std::optional<EditPayload> payload; // absent when the block was unfinished or its body malformed
    bool isClosed = true;               // false when the text ended before the block's closing fence
    bool operator==(const EditEvent &) const = default;
};
struct RunEvent {
    std::optional<QString> path;
    bool operator==(const RunEvent &) const = default;
};
struct ReadEvent {
    std::optional<QString> path;
    bool operator==(const ReadEvent &) const = default;
};
struct MCPCallEvent {
    std::optional<QString> server;
    std::optional<QString> tool;
    QString argumentsJSON; // the block's body, not parsed here
    bool operator==(const MCPCallEvent &) const = default;
};
struct WebSearchEvent {
    QString argumentsJSON;
    bool operator==(const WebSearchEvent &) const = default;
};
struct ComputerCallEvent {
    std::optional<QString> tool;
    QString argumentsJSON;
    bool operator==(const ComputerCallEvent &) const = default;
};
struct ListEvent {
    bool operator==(const ListEvent &) const = default;
};

// One recognised block, in the order of the blocks in the text.
using Event = std::variant<WriteEvent, EditEvent, RunEvent, ReadEvent, MCPCallEvent, WebSearchEvent,
                           ComputerCallEvent, ListEvent>;

// What the text after the three backticks of an opening line says.
struct FenceInfo {
    std::optional<QString> language;
    std::optional<QString> path;
    std::optional<QString> tool;
    std::optional<QString> server;
    bool operator==(const FenceInfo &) const = default;
};

// The events of a text, plus how many tagged blocks it opened and how many of those yielded nothing.
struct ParsedText {
    QList<Event> events;
    int taggedBlocks = 0;
    int taggedBlocksWithoutEvent = 0;
};

// `assumeFinal` false: the text may still grow, so a block open at its end is unfinished (a file block
// still yields its lines so far; tool blocks other than write and edit yield nothing yet).
// An edit block applies only once its closing fence was read, final text or not: the workspace panel and
// the tool executor must agree on what a reply changed.
ParsedText parse(QStringView text, bool assumeFinal);
QList<Event> events(QStringView text, bool assumeFinal);

FenceInfo fenceInfo(QStringView info);

// A relative path with "/" separators and no empty, "." or ".." pieces; absent when nothing is left.
std::optional<QString> sanitizePath(QStringView path);

// The first SEARCH/REPLACE pair of an edit block's body lines.
std::optional<EditPayload> parseEditPayload(const QList<QStringView> &bodyLines);

// Cheap test run on every streamed update: may the text hold a file or tool block at all?
bool mightContainFiles(QStringView text);

const QRegularExpression &fileAttributeRegex();
const QRegularExpression &toolAttributeRegex();
const QRegularExpression &serverAttributeRegex();

} // namespace WorkspaceParser
