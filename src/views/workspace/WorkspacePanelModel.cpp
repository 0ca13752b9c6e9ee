/*
 * Keeps a panel in step with a chat's files and a runner, and carries out what the panel's
 * controls ask for. The chat's signals lead to refresh(), which first looks for a change of
 * conversation, then updates the rows and the shown text, and last announces the derived
 * properties with stateChanged. Pointers to files refer to the chat's own list, so whatever
 * outlasts a call takes copies. Preview writes and exports run on pool threads, and their results
 * are handled back on the panel's thread.
 */
#include "WorkspacePanelModel.h"

#include "agent/WorkspaceFileIcon.h"
#include "app/ChatViewModel.h"
#include "platform/FileManager.h"
#include "platform/LinkOpener.h"
#include "workspace/PreviewErrorScript.h"
#include "workspace/PreviewFolder.h"
#include "workspace/PreviewNavigation.h"
#include "workspace/WorkspaceExport.h"
#include "workspace/WorkspaceKey.h"
#include "workspace/WorkspacePanelRules.h"
#include "workspace/WorkspaceRunner.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

using namespace WorkspacePanelRules;

namespace {
// Gives files() something to return by reference when there is no chat.
const QList<WorkspaceFile> noFiles;
} // namespace

WorkspacePanelModel::WorkspacePanelModel(QObject *parent)
    : WorkspacePanelModel(WorkspaceRunner::shared(), parent)
{
}

WorkspacePanelModel::WorkspacePanelModel(WorkspaceRunner &runner, QObject *parent)
    : QObject(parent)
    , m_runner(runner)
{
    // One thread makes the preview writes run in the order they were started, so two of them never
    // write at the same time.
    m_previewWriter.setMaxThreadCount(1);
    m_streamedFileTimer.setInterval(streamedFileInterval);
    m_streamedFileTimer.setSingleShot(true);
    connect(&m_streamedFileTimer, &QTimer::timeout, this, [this] {
        // The file is looked up again here, so the newest text is shown and not the text that set
        // the flag. If nothing is pending the timer stays stopped, and the next change is shown at
        // once.
        if (std::exchange(m_shownPending, false)) {
            showFile(selected());
            m_streamedFileTimer.start();
        }
    });
    connect(&m_runner, &WorkspaceRunner::isRunningChanged, this, [this] {
        if (m_runner.isRunning())
            setShowConsole(true);
        emit stateChanged();
    });
    connect(&m_runner, &WorkspaceRunner::chunksReset, this, &WorkspacePanelModel::stateChanged);
    connect(&m_runner, &WorkspaceRunner::chunkAppended, this, [this](int index) {
        // Only the first chunk changes consoleIsEmpty; signalling later ones would make every
        // derived property be read again for each piece of output.
        if (index == 0)
            emit stateChanged();
    });
    // A run already going when the panel appears shows its console.
    m_showConsole = m_runner.isRunning();
}

ChatViewModel *WorkspacePanelModel::chat() const
{
    return m_chat;
}

void WorkspacePanelModel::setChat(ChatViewModel *chat)
{
    if (chat == m_chat)
        return;
    // Without this the chat left behind would go on refreshing the panel.
    if (m_chat)
        disconnect(m_chat, nullptr, this, nullptr);
    m_chat = chat;
    if (m_chat) {
        connect(m_chat, &ChatViewModel::workspaceFilesChanged, this, &WorkspacePanelModel::refresh);
        connect(m_chat, &ChatViewModel::selectedWorkspacePathChanged, this, &WorkspacePanelModel::refresh);
        connect(m_chat, &ChatViewModel::isGeneratingChanged, this, &WorkspacePanelModel::refresh);
        connect(m_chat, &ChatViewModel::currentConversationIdChanged, this, &WorkspacePanelModel::refresh);
    }
    // refresh() compares against this flag and the key below. Setting both first keeps it from
    // taking the new chat for a change of conversation or for the end of streaming.
    m_isStreamingFiles = WorkspacePanelRules::isStreamingFiles(files(), m_chat && m_chat->isGenerating());
    m_previewKey = workspaceKey();
    refresh();
    emit chatChanged();
}

const QList<WorkspaceFile> &WorkspacePanelModel::files() const
{
    return m_chat ? m_chat->workspaceFiles() : noFiles;
}

// The pointer leads into the list that files() returns and is good only until that list changes.
// It is null when no file is selected.
const WorkspaceFile *WorkspacePanelModel::selected() const
{
    return selectedFile(files(), m_chat ? m_chat->selectedWorkspacePath() : std::nullopt);
}

const WorkspaceFile *WorkspacePanelModel::htmlEntry() const
{
    return htmlEntryFile(files());
}

const WorkspaceFile *WorkspacePanelModel::runEntry() const
{
    return runEntryFile(files(), selected());
}

QString WorkspacePanelModel::workspaceKey() const
{
    // The leading :: reaches the free function, which this method's own name hides.
    return ::workspaceKey(m_chat ? m_chat->currentConversationId() : std::nullopt);
}

void WorkspacePanelModel::refresh()
{
    // A change of conversation is handled apart, and followOpenChat() calls back here once the key
    // matches.
    if (workspaceKey() != m_previewKey) {
        followOpenChat();
        return;
    }
    // Kept from the last refresh, so that the step from streaming to finished can be seen once
    // below.
    const bool wasStreaming = m_isStreamingFiles;
    m_isStreamingFiles = WorkspacePanelRules::isStreamingFiles(files(), m_chat && m_chat->isGenerating());
    const WorkspaceFile *file = selected();
    refreshRows(file);
    followSelectedFile(file);
    // Sent after the rows are set, so a view that reads selectedTabIndex finds that row in place.
    emit stateChanged();
    // The preview shows the files once they are finished, never while they stream.
    if (wasStreaming && !m_isStreamingFiles && m_mode == Mode::Preview && htmlEntry())
        reloadPreview();
}

void WorkspacePanelModel::followOpenChat()
{
    // Must come before the call to refresh() below, which would otherwise find the old key and
    // call this method again without end.
    m_previewKey = workspaceKey();
    ++m_previewWrites; // a write for the chat left shows nothing
    m_previewUrl.clear();
    // The files of the chat left that were streaming are not this chat's.
    m_isStreamingFiles = WorkspacePanelRules::isStreamingFiles(files(), m_chat && m_chat->isGenerating());
    emit previewKeyChanged();
    emit previewChanged();
    // The key now matches, so this call updates the rows and the shown file.
    refresh();
    // The chat's files follow its id (a switch sets the id first): its site is written once they are there.
    QMetaObject::invokeMethod(this, [this, key = m_previewKey] {
        // The key was captured when this was queued: if the conversation has changed again by now,
        // that later change has queued its own call and this one does nothing.
        if (key == m_previewKey && m_mode == Mode::Preview && htmlEntry())
            reloadPreview();
    }, Qt::QueuedConnection);
}

void WorkspacePanelModel::refreshRows(const WorkspaceFile *selected)
{
    const QList<WorkspaceFile> &all = files();
    QStringList paths;
    paths.reserve(all.size());
    for (const WorkspaceFile &file : all)
        paths << file.path;
    // The tree depends on the paths and the folded folders, not on the text, so a file that grows
    // does not cause a new build.
    if (paths != m_treePaths) {
        m_treePaths = paths;
        m_tree = WorkspaceTreeRows::flatten(WorkspaceTree::build(all), m_collapsedFolders);
    }
    const bool generating = m_chat && m_chat->isGenerating();
    QHash<QString, bool> streaming; // path → still being written, for the first file of each path
    if (m_isStreamingFiles) {
        // The value already stored for a path is put back, so the first file decides. If "a.py"
        // comes first as complete and again as incomplete, the entry stays false.
        for (const WorkspaceFile &file : all)
            streaming.insert(file.path, streaming.value(file.path, !file.isComplete));
    }

    QList<WorkspaceEntryRow> treeRows;
    treeRows.reserve(m_tree.size());
    for (const WorkspaceTreeRow &row : std::as_const(m_tree)) {
        treeRows.append({row.name, row.path, row.isFolder ? QString() : WorkspaceFileIcon::systemName(row.path),
                         row.isFolder, row.depth, row.isCollapsed,
                         !row.isFolder && selected && selected->path == row.path,
                         !row.isFolder && streaming.value(row.path)});
    }
    m_treeRows.setRows(treeRows);

    // One tab for each file, in the order of files(); selectedTabIndex() relies on that order.
    QList<WorkspaceEntryRow> tabRows;
    tabRows.reserve(all.size());
    for (const WorkspaceFile &file : all) {
        tabRows.append({fileName(file.path), file.path, WorkspaceFileIcon::systemName(file.path), false, 0, false,
                        selected && selected->path == file.path, generating && !file.isComplete});
    }
    m_tabRows.setRows(tabRows);
}

// Limits how often a growing file is shown. A change at 0 ms is shown and starts the 100 ms timer;
// changes at 30 and 60 ms only set the flag; at 100 ms the timer shows the latest text and starts
// again.
void WorkspacePanelModel::followSelectedFile(const WorkspaceFile *file)
{
    const bool streamed = file && !file->isComplete && m_chat && m_chat->isGenerating();
    if (!streamed) {
        // The timer and the flag are cleared first, so no late tick follows the finished text.
        m_streamedFileTimer.stop();
        m_shownPending = false;
        showFile(file);
        return;
    }
    // Another path skips the wait, so choosing a different file shows it at once even while the
    // timer runs.
    if (file->path == m_shownPath && m_streamedFileTimer.isActive()) {
        m_shownPending = true;
        return;
    }
    m_shownPending = false;
    showFile(file);
    m_streamedFileTimer.start();
}

// A null file shows as an empty path and empty text. Nothing is signalled when both are unchanged,
// which spares the viewer a new layout on refreshes that concern other files.
void WorkspacePanelModel::showFile(const WorkspaceFile *file)
{
    const QString path = file ? file->path : QString();
    const QString content = file ? file->content : QString();
    if (path == m_shownPath && content == m_shownContent)
        return;
    m_shownPath = path;
    m_shownContent = content;
    emit shownContentChanged();
}

QString WorkspacePanelModel::fileCountText() const
{
    return fileCount(files().size());
}

QString WorkspacePanelModel::exportMessage() const
{
    return WorkspacePanelRules::exportMessage(files().size());
}

QString WorkspacePanelModel::selectedPath() const
{
    const WorkspaceFile *file = selected();
    return file ? file->path : QString();
}

int WorkspacePanelModel::selectedTabIndex() const
{
    const WorkspaceFile *file = selected();
    // The distance from the start of the list is the index: a pointer to the third file gives 2.
    // This holds only because selected() points into that same list.
    return file ? int(file - files().constData()) : -1;
}

QString WorkspacePanelModel::lineCountText() const
{
    const WorkspaceFile *file = selected();
    // Counts the file as it is now, so during streaming it can be ahead of the gutter, which
    // counts the shown text.
    return file ? QString::number(file->lineCount()) + " lines" : QString();
}

QString WorkspacePanelModel::languageText() const
{
    const WorkspaceFile *file = selected();
    return file && file->language ? file->language->toUpper() : QString();
}

bool WorkspacePanelModel::showsCursor() const
{
    const WorkspaceFile *file = selected();
    return file && !file->isComplete && m_chat && m_chat->isGenerating();
}

bool WorkspacePanelModel::isRunning() const
{
    return m_runner.isRunning();
}

QString WorkspacePanelModel::htmlEntryPath() const
{
    const WorkspaceFile *file = htmlEntry();
    return file ? file->path : QString();
}

QString WorkspacePanelModel::runHelp() const
{
    return WorkspacePanelRules::runHelp(isRunning(), hasHtmlEntry(), runEntry());
}

QString WorkspacePanelModel::consolePlaceholder() const
{
    return WorkspacePanelRules::consolePlaceholder(runEntry());
}

bool WorkspacePanelModel::consoleIsEmpty() const
{
    return m_runner.chunks().isEmpty();
}

QString WorkspacePanelModel::shownExtension() const
{
    const QString name = fileName(m_shownPath);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Takes what follows the last dot: "a.tar.gz" gives "gz", and a name without a dot gives an
    // empty string.
    return dot < 0 ? QString() : name.sliced(dot + 1);
}

QString WorkspacePanelModel::gutterText() const
{
    // Counts the shown text and not the selected file, so the numbers match the lines in the
    // viewer between two timer ticks.
    return gutter(WorkspaceFile::lineCount(m_shownContent));
}

QString WorkspacePanelModel::errorCaptureScript()
{
    return PreviewErrorScript::source();
}

void WorkspacePanelModel::selectFile(const QString &path)
{
    if (m_chat)
        m_chat->setSelectedWorkspacePath(path);
}

void WorkspacePanelModel::toggleFolder(const QString &path)
{
    // remove() returns true if the folder was in the set, which unfolds it; otherwise it is added
    // and so folded.
    if (!m_collapsedFolders.remove(path))
        m_collapsedFolders.insert(path);
    // Built here because refreshRows() builds the tree only when the paths change, and folding
    // leaves them as they are.
    m_tree = WorkspaceTreeRows::flatten(WorkspaceTree::build(files()), m_collapsedFolders);
    refreshRows(selected());
}

void WorkspacePanelModel::showMode(Mode mode)
{
    if (mode == m_mode)
        return;
    setMode(mode);
    if (mode == Mode::Preview)
        reloadPreview();
}

void WorkspacePanelModel::run()
{
    if (m_runner.isRunning()) {
        m_runner.stop();
        return;
    }
    if (htmlEntry()) {
        // setMode() does not write the preview, so the call below writes it exactly once, also
        // when the preview is already open.
        setMode(Mode::Preview);
        reloadPreview();
        return;
    }
    if (const WorkspaceFile *entry = runEntry()) {
        setMode(Mode::Code);
        setShowConsole(true);
        const WorkspaceFile chosen = *entry; // the files may change while the run starts
        m_runner.run(files(), chosen, workspaceKey());
    }
}

void WorkspacePanelModel::clearConsole()
{
    m_runner.clear();
}

void WorkspacePanelModel::hideConsole()
{
    setShowConsole(false);
}

void WorkspacePanelModel::toggleConsole()
{
    // Read before setMode(), which may itself turn the console on during a run and would then
    // reverse the choice. Leaving the preview during a run with the console flag already set gives
    // false here, yet the console stays shown.
    const bool shown = !m_showConsole;
    const bool leavesPreview = m_mode == Mode::Preview;
    setMode(Mode::Code);
    // The code view that appears during a run shows its console all the same.
    setShowConsole(shown || (leavesPreview && m_runner.isRunning()));
}

void WorkspacePanelModel::reloadPreview()
{
    const WorkspaceFile *entry = htmlEntry();
    if (!entry)
        return;
    // The number marks this write as the newest. If write 5 starts before write 4 has finished, 4
    // no longer matches m_previewWrites at its end and its result is dropped.
    const quint64 write = ++m_previewWrites;
    auto *watcher = new QFutureWatcher<QString>(this);
    // Connected before the future is set, so a quick finish is not missed. The entry path is
    // copied because the file it belongs to may be gone by then.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, write, entryPath = entry->path] {
        const QString folder = watcher->result();
        watcher->deleteLater();
        if (write != m_previewWrites)
            return; // a later write of the same folder follows; only its page is shown
        const QUrl url = folder.isEmpty() ? QUrl() : m_previewServer.serve(folder, entryPath);
        m_previewUrl = url;
        // The token rises even if the address is the same as before, which is what makes the page
        // load again. A failed write leaves an empty address and the old token.
        if (!url.isEmpty())
            ++m_previewReloadToken;
        emit previewChanged();
    });
    // The writes run one after the other, off the interface thread: a large site takes a while to write.
    watcher->setFuture(QtConcurrent::run(&m_previewWriter, [key = workspaceKey(), files = files()] {
        QString error;
        return PreviewFolder::write(key, files, error);
    }));
}

QStringList WorkspacePanelModel::existingExportPaths(const QUrl &folder) const
{
    return WorkspaceExport::existingPaths(folder.toLocalFile(), files());
}

void WorkspacePanelModel::exportTo(const QUrl &folder)
{
    auto *watcher = new QFutureWatcher<WorkspaceExport::Outcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const WorkspaceExport::Outcome outcome = watcher->result();
        watcher->deleteLater();
        if (!outcome.error.isEmpty()) {
            emit exportFailed(outcome.error);
            return;
        }
        if (!outcome.firstWritten.isEmpty())
            FileManager::reveal(outcome.firstWritten);
        setJustExported(true);
        QTimer::singleShot(exportedMarkDuration, this, [this] { setJustExported(false); });
    });
    // The folder and the files are copied into the task, so the chat may change its list while the
    // export runs.
    watcher->setFuture(QtConcurrent::run(WorkspaceExport::write, folder.toLocalFile(), files()));
}

WorkspacePanelModel::Navigation WorkspacePanelModel::navigation(const QUrl &url, bool isMainFrame,
                                                                bool linkClicked) const
{
    switch (PreviewNavigation::decide(url, isMainFrame, linkClicked,
                                      [this](const QUrl &address) { return m_previewServer.isServed(address); })) {
    case PreviewNavigation::Decision::load:
        return Navigation::Load;
    case PreviewNavigation::Decision::openOutside:
        return Navigation::OpenOutside;
    case PreviewNavigation::Decision::refuse:
        break;
    }
    // A refusal is what remains when the decision is neither to load nor to open outside.
    return Navigation::Refuse;
}

bool WorkspacePanelModel::openOutside(const QUrl &url) const
{
    return LinkOpener::open(url.toString());
}

void WorkspacePanelModel::takeConsoleMessage(const QString &message)
{
    // A message that is not an error report is ignored, and so is a report that arrives when there
    // is no chat.
    if (const std::optional<QString> error = PreviewErrorScript::reportedError(message); error && m_chat)
        m_chat->recordPreviewRuntimeError(*error);
}

// Changes the mode without writing the preview; callers that need a fresh page call
// reloadPreview() themselves.
void WorkspacePanelModel::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // The code view appearing during a run shows its console.
    if (mode == Mode::Code && m_runner.isRunning())
        setShowConsole(true);
    emit modeChanged();
}

void WorkspacePanelModel::setShowConsole(bool shown)
{
    if (shown == m_showConsole)
        return;
    m_showConsole = shown;
    emit showConsoleChanged();
}

void WorkspacePanelModel::setJustExported(bool exported)
{
    if (exported == m_justExported)
        return;
    m_justExported = exported;
    emit justExportedChanged();
}
