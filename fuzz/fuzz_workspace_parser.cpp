// Feeds arbitrary replies to the tool-block reader and everything built on it, checking the promises that
// hold for any input: no crash or hang, paths that never leave the workspace, the streaming cache and a
// reply read in steps agreeing with a full derivation, and a final reading that never holds fewer write
// events than a streaming one.

#include "agent/GrowingReplyEvents.h"
#include "agent/MessageContentParser.h"
#include "agent/WorkspaceFileSet.h"
#include "agent/WorkspaceFilesCache.h"
#include "agent/WorkspaceParser.h"
#include "agent/WorkspaceTree.h"
#include "core/ChatMessage.h"
#include "FuzzPromise.h"

#include <QString>
#include <cstdlib>

namespace {

void checkPath(const QString &path)
{
    require(!path.isEmpty(), "empty path");
    require(!path.startsWith(u'/') && !path.contains(u'\\'), "path not relative");
    for (QStringView piece : QStringView(path).split(u'/')) {
        require(!piece.isEmpty(), "empty piece");
        require(piece != u"." && piece != u"..", "dot piece in path");
    }
}

void checkEvents(const QList<WorkspaceParser::Event> &events)
{
    using namespace WorkspaceParser;
    for (const Event &event : events) {
        if (const auto *write = std::get_if<WriteEvent>(&event))
            checkPath(write->file.path);
        else if (const auto *edit = std::get_if<EditEvent>(&event))
            checkPath(edit->path);
        else if (const auto *run = std::get_if<RunEvent>(&event); run && run->path)
            checkPath(*run->path);
        else if (const auto *read = std::get_if<ReadEvent>(&event); read && read->path)
            checkPath(*read->path);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const auto final = WorkspaceParser::parse(text, true);
    const auto streaming = WorkspaceParser::parse(text, false);
    checkEvents(final.events);
    checkEvents(streaming.events);
    require(final.events.size() >= streaming.events.size(), "final reading lost events");
    require(final.taggedBlocksWithoutEvent <= final.taggedBlocks, "tag counts");

    // The text read as it grows, in steps of a size the input picks.
    const qsizetype step = 1 + (size > 0 ? data[0] % 64 : 0);
    GrowingReplyEvents growing;
    for (qsizetype shown = 0;; shown = std::min(text.size(), shown + step)) {
        growing.read(text.left(shown));
        require(growing.closedEvents() + growing.openEvents() == WorkspaceParser::events(text.left(shown), false),
                "reading in steps differs");
        if (shown == text.size())
            break;
    }

    // The text as a reply of its own and as a second reply after a streamed half of it.
    ChatMessage first;
    first.content = text.left(text.size() / 2);
    ChatMessage second;
    second.content = text;
    const QList<ChatMessage> chat{first, second};
    const QList<WorkspaceFile> files = WorkspaceParser::files(chat);
    for (const WorkspaceFile &file : files)
        checkPath(file.path);
    WorkspaceFilesCache cache;
    require(cache.files({first}) == WorkspaceParser::files({first}), "cache differs on one message");
    require(cache.files(chat) == files, "cache differs on two messages");

    const auto tree = WorkspaceTree::build(files);
    (void)tree;
    const auto blocks = MessageContentParser::parse(text);
    (void)blocks;
    (void)WorkspaceParser::fenceInfo(text.left(200));
    return 0;
}
