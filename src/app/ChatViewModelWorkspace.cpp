/*
 * Keeps the workspace panel in step with the files found in the chat's messages. A refresh
 * rebuilds the file list first and then chooses the selection: while a reply streams it follows
 * the file being written and may open the panel, otherwise it only repairs a stale selection and
 * closes an empty panel. Errors from the preview are gathered here too, in a short list without
 * duplicates.
 */
#include "app/ChatViewModel.h"

#include "core/TextCut.h"
#include "workspace/WorkspaceRunner.h"

namespace {
constexpr qsizetype maxPreviewErrors = 5;
constexpr qsizetype maxPreviewErrorLength = 300; // user-perceived characters
} // namespace

void ChatViewModel::openWorkspace(const std::optional<QString> &path)
{
    if (path)
        setSelectedWorkspacePath(path);
    // Without a path the earlier selection stays; the first file is only the fallback when nothing
    // is selected.
    if (!m_selectedWorkspacePath && !m_workspaceFiles.isEmpty())
        setSelectedWorkspacePath(m_workspaceFiles.first().path);
    setIsWorkspaceOpen(true);
}

void ChatViewModel::closeWorkspace()
{
    // Closing during generation is remembered, so the next streaming refresh does not open the
    // panel again.
    if (m_isGenerating)
        m_workspaceDismissedDuringGeneration = true;
    setIsWorkspaceOpen(false);
}

void ChatViewModel::refreshWorkspace(bool streaming, const std::optional<QUuid> &appendedReply)
{
    setWorkspaceFiles(m_workspaceFilesCache.files(messages(), appendedReply));

    if (streaming) {
        // An empty list while streaming leaves the selection and the panel as they are.
        if (m_workspaceFiles.isEmpty())
            return;
        // Follow the file being written; when all are complete, the last one.
        const auto writing = std::find_if(m_workspaceFiles.crbegin(), m_workspaceFiles.crend(),
                                          [](const WorkspaceFile &file) { return !file.isComplete; });
        const QString &target = writing != m_workspaceFiles.crend() ? writing->path : m_workspaceFiles.last().path;
        // The selection moves only when the target changes, so a file the user picks meanwhile
        // stays selected across refreshes. With a complete, b and c incomplete, the backward
        // search targets c.
        if (m_lastAutoFollowedPath != target) {
            m_lastAutoFollowedPath = target;
            setSelectedWorkspacePath(target);
        }
        if (!m_isWorkspaceOpen && !m_workspaceDismissedDuringGeneration)
            openWorkspace();
        return;
    }

    const bool selectionListed =
        m_selectedWorkspacePath && std::any_of(m_workspaceFiles.cbegin(), m_workspaceFiles.cend(), [&](const WorkspaceFile &f) {
            return f.path == *m_selectedWorkspacePath;
        });
    // A selection that is still listed is kept; one whose file has gone falls back to the first
    // file, or to none.
    if (!selectionListed) {
        setSelectedWorkspacePath(m_workspaceFiles.isEmpty() ? std::nullopt
                                                            : std::optional(m_workspaceFiles.first().path));
    }
    if (m_workspaceFiles.isEmpty())
        setIsWorkspaceOpen(false);
}

void ChatViewModel::resetWorkspace()
{
    setWorkspaceFiles({});
    setIsWorkspaceOpen(false);
    setSelectedWorkspacePath(std::nullopt);
    // Forgetting the followed path lets the same path be followed afresh later.
    m_lastAutoFollowedPath.reset();
}

void ChatViewModel::recordPreviewRuntimeError(const QString &error)
{
    const QString text = TextCut::head(error, maxPreviewErrorLength).trimmed();
    // The comparison uses the shortened text, so errors that differ only after 300 characters
    // count as one. Once five are held, further ones are dropped from the runner's output as well.
    if (text.isEmpty() || m_pendingPreviewErrors.size() >= maxPreviewErrors || m_pendingPreviewErrors.contains(text))
        return;
    setPendingPreviewErrors(m_pendingPreviewErrors + QStringList{text});
    WorkspaceRunner::shared().appendRaw(WorkspaceRunner::ChunkKind::standardError,
                                        QStringLiteral("preview error: ") + text + QLatin1Char('\n'));
}
