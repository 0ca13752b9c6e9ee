#pragma once

#include "agent/WorkspaceFile.h"
#include "agent/WorkspaceParser.h"

#include <QHash>
#include <QList>
#include <QStringList>

struct ChatMessage;

// The files of a workspace, one per path, in the order in which each path was first written.
class WorkspaceFileSet {
public:
    WorkspaceFileSet() = default;

    // Adds the file, or replaces the file of its path whole; a replaced path keeps its first place.
    void write(const WorkspaceFile &file);
    const WorkspaceFile *find(const QString &path) const;

    const QStringList &paths() const { return m_paths; }
    bool isEmpty() const { return m_paths.isEmpty(); }
    QList<WorkspaceFile> files() const;

private:
    QStringList m_paths;
    QHash<QString, WorkspaceFile> m_byPath;
};

namespace WorkspaceParser {

// The result of one SEARCH/REPLACE edit: the new content, or the reason (worded for the model) why not.
struct EditOutcome {
    bool succeeded = false;
    QString newContent;
    QString failureReason;

    static EditOutcome success(QString content) { return {true, std::move(content), {}}; }
    static EditOutcome failure(QString reason) { return {false, {}, std::move(reason)}; }
    bool operator==(const EditOutcome &) const = default;
};

// Replaces the one exact occurrence of the search text; none, several or an empty search text fail.
EditOutcome applyEdit(const QString &content, const EditPayload &payload);

// Applies writes and edits with a payload in order; failed edits and edits of unknown paths change nothing.
void replay(const QList<Event> &events, WorkspaceFileSet &files);

// Whether a message's blocks may write the workspace: not for the user's messages, error lines and tool results.
bool writesFiles(const ChatMessage &message);

// The events of one message that take part in its chat's workspace: none for the user's messages, error
// lines, tool results and texts without blocks; otherwise its blocks read as text that may still grow.
QList<Event> workspaceEvents(const ChatMessage &message);

// A chat's workspace, derived by replaying the file blocks of its replies in chat order.
QList<WorkspaceFile> files(const QList<ChatMessage> &messages);
WorkspaceFileSet fileSet(const QList<ChatMessage> &messages);

} // namespace WorkspaceParser
