#include "agent/WorkspaceFileSet.h"
#include "core/ChatMessage.h"

namespace WorkspaceParser {

bool writesFiles(const ChatMessage &message)
{
    return !message.isUser && !message.isError && !message.toolResult();
}

QList<Event> workspaceEvents(const ChatMessage &message)
{
    if (!writesFiles(message))
        return {};
    const QString text = message.content.text();
    if (!mightContainFiles(text))
        return {};
    // Read as text that may still grow: a block open at the end of a message counts as written so far.
    return events(text, false);
}

WorkspaceFileSet fileSet(const QList<ChatMessage> &messages)
{
    WorkspaceFileSet files;
    for (const ChatMessage &message : messages)
        replay(workspaceEvents(message), files);
    return files;
}

QList<WorkspaceFile> files(const QList<ChatMessage> &messages)
{
    return fileSet(messages).files();
}

} // namespace WorkspaceParser
