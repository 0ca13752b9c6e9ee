#pragma once

#include "WorkspaceEntryListModel.h"
#include "agent/WorkspaceFile.h"
#include "workspace/PreviewServer.h"
#include "workspace/WorkspaceTreeRows.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ChatViewModel;
class WorkspaceRunner;
Q_MOC_INCLUDE("app/ChatViewModel.h")

// The state of one workspace panel and what its controls do. It follows the chat's workspace files and
// selection and the shared runner; it keeps the panel's own state (mode, collapsed folders, console shown,
// the preview's address) for as long as the panel is on screen.
//
// The viewer is given the selected file's text: at once when another file is chosen or the file is done,
// and at most ten times a second while a reply writes it, so a long file being streamed is not coloured
// again at every character.
class WorkspacePanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChatViewModel *chat READ chat WRITE setChat NOTIFY chatChanged)
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool showConsole READ showConsole NOTIFY showConsoleChanged)
    Q_PROPERTY(bool justExported READ justExported NOTIFY justExportedChanged)
    Q_PROPERTY(WorkspaceEntryListModel *treeRows READ treeRows CONSTANT)
    Q_PROPERTY(WorkspaceEntryListModel *tabRows READ tabRows CONSTANT)
    // Derived from the files, the selection and the runner.
    Q_PROPERTY(bool hasFiles READ hasFiles NOTIFY stateChanged)
    Q_PROPERTY(QString fileCountText READ fileCountText NOTIFY stateChanged)
    Q_PROPERTY(QString exportMessage READ exportMessage NOTIFY stateChanged)
    Q_PROPERTY(QString selectedPath READ selectedPath NOTIFY stateChanged)
    // The row of the selected file among the tabs; -1 without files.
    Q_PROPERTY(int selectedTabIndex READ selectedTabIndex NOTIFY stateChanged)
    Q_PROPERTY(QString lineCountText READ lineCountText NOTIFY stateChanged)
    Q_PROPERTY(QString languageText READ languageText NOTIFY stateChanged)
    Q_PROPERTY(bool showsCursor READ showsCursor NOTIFY stateChanged)
    Q_PROPERTY(bool isStreamingFiles READ isStreamingFiles NOTIFY stateChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY stateChanged)
    Q_PROPERTY(bool hasHtmlEntry READ hasHtmlEntry NOTIFY stateChanged)
    Q_PROPERTY(QString htmlEntryPath READ htmlEntryPath NOTIFY stateChanged)
    Q_PROPERTY(bool canRun READ canRun NOTIFY stateChanged)
    Q_PROPERTY(QString runHelp READ runHelp NOTIFY stateChanged)
    Q_PROPERTY(QString consolePlaceholder READ consolePlaceholder NOTIFY stateChanged)
    Q_PROPERTY(bool consoleIsEmpty READ consoleIsEmpty NOTIFY stateChanged)
    // The selected file as the viewer shows it.
    Q_PROPERTY(QString shownContent READ shownContent NOTIFY shownContentChanged)
    Q_PROPERTY(QString shownExtension READ shownExtension NOTIFY shownContentChanged)
    Q_PROPERTY(QString gutterText READ gutterText NOTIFY shownContentChanged)
    // The page the preview loads; it loads again whenever the token rises.
    Q_PROPERTY(QUrl previewUrl READ previewUrl NOTIFY previewChanged)
    Q_PROPERTY(int previewReloadToken READ previewReloadToken NOTIFY previewChanged)
    // The workspace whose pages the preview shows, which has a web profile of its own: pages of one chat
    // never share storage, service workers or cache with another chat's.
    Q_PROPERTY(QString previewKey READ previewKey NOTIFY previewKeyChanged)
    // The script the preview puts into every page and frame to report its errors.
    Q_PROPERTY(QString errorCaptureScript READ errorCaptureScript CONSTANT)

public:
    enum class Mode { Code, Preview };
    Q_ENUM(Mode)
    enum class Navigation { Load, Refuse, OpenOutside };
    Q_ENUM(Navigation)

    static constexpr std::chrono::milliseconds streamedFileInterval{100};
    static constexpr std::chrono::milliseconds exportedMarkDuration{2000};

    explicit WorkspacePanelModel(QObject *parent = nullptr);
    WorkspacePanelModel(WorkspaceRunner &runner, QObject *parent = nullptr);

    ChatViewModel *chat() const;
    void setChat(ChatViewModel *chat);
    Mode mode() const { return m_mode; }
    bool showConsole() const { return m_showConsole; }
    bool justExported() const { return m_justExported; }
    WorkspaceEntryListModel *treeRows() { return &m_treeRows; }
    WorkspaceEntryListModel *tabRows() { return &m_tabRows; }

    bool hasFiles() const { return !files().isEmpty(); }
    QString fileCountText() const;
    QString exportMessage() const;
    QString selectedPath() const;
    int selectedTabIndex() const;
    QString lineCountText() const;
    QString languageText() const;
    bool showsCursor() const;
    bool isStreamingFiles() const { return m_isStreamingFiles; }
    bool isRunning() const;
    bool hasHtmlEntry() const { return htmlEntry() != nullptr; }
    QString htmlEntryPath() const;
    bool canRun() const { return hasHtmlEntry() || runEntry() != nullptr; }
    QString runHelp() const;
    QString consolePlaceholder() const;
    bool consoleIsEmpty() const;
    const QString &shownContent() const { return m_shownContent; }
    QString shownExtension() const;
    QString gutterText() const;
    const QUrl &previewUrl() const { return m_previewUrl; }
    int previewReloadToken() const { return m_previewReloadToken; }
    const QString &previewKey() const { return m_previewKey; }
    static QString errorCaptureScript();

    // Choosing a file in the explorer or the tabs.
    Q_INVOKABLE void selectFile(const QString &path);
    Q_INVOKABLE void toggleFolder(const QString &path);
    // A mode button: nothing when the mode is current; entering the preview writes and loads it.
    Q_INVOKABLE void showMode(Mode mode);
    // The Run/Stop button: stops a run; else previews the site; else runs the program.
    Q_INVOKABLE void run();
    Q_INVOKABLE void clearConsole();
    Q_INVOKABLE void hideConsole();
    // The status bar's console button: back to code, then the console shown or hidden.
    Q_INVOKABLE void toggleConsole();
    // Writes the preview folder (off the interface thread) and then points the preview at the site's page
    // with a new token.
    Q_INVOKABLE void reloadPreview();
    // The workspace paths that an export into `folder` would replace.
    Q_INVOKABLE QStringList existingExportPaths(const QUrl &folder) const;
    // Writes every file into `folder` off the interface thread; then shows the first in the file manager
    // and marks the export done for two seconds, or reports why it stopped.
    Q_INVOKABLE void exportTo(const QUrl &folder);
    // What the preview does with an address it is asked to go to.
    Q_INVOKABLE Navigation navigation(const QUrl &url, bool isMainFrame, bool linkClicked) const;
    Q_INVOKABLE bool openOutside(const QUrl &url) const;
    // A console message of the preview's page or frames: the error reports among them go to the chat.
    Q_INVOKABLE void takeConsoleMessage(const QString &message);

signals:
    void chatChanged();
    void modeChanged();
    void showConsoleChanged();
    void justExportedChanged();
    void stateChanged();
    void shownContentChanged();
    void previewChanged();
    void previewKeyChanged();
    void exportFailed(const QString &message);

private:
    const QList<WorkspaceFile> &files() const;
    const WorkspaceFile *selected() const;
    const WorkspaceFile *htmlEntry() const;
    const WorkspaceFile *runEntry() const;
    QString workspaceKey() const;
    void refresh();
    // The open chat is another: the page of the chat left goes, and the preview shows this chat's site.
    void followOpenChat();
    void refreshRows(const WorkspaceFile *selected);
    void followSelectedFile(const WorkspaceFile *selected);
    void showFile(const WorkspaceFile *file);
    void setMode(Mode mode);
    void setShowConsole(bool shown);
    void setJustExported(bool exported);

    WorkspaceRunner &m_runner;
    QPointer<ChatViewModel> m_chat;
    Mode m_mode = Mode::Code;
    bool m_showConsole = false;
    bool m_justExported = false;
    QSet<QString> m_collapsedFolders;
    WorkspaceEntryListModel m_treeRows;
    WorkspaceEntryListModel m_tabRows;
    QStringList m_treePaths;               // the paths the tree below was built from
    QList<WorkspaceTreeRow> m_tree;
    bool m_isStreamingFiles = false;
    QString m_shownPath;
    QString m_shownContent;
    bool m_shownPending = false;           // the file changed since it was last shown
    QTimer m_streamedFileTimer;
    QThreadPool m_previewWriter;           // writes the preview folder, one write at a time
    quint64 m_previewWrites = 0;           // the preview writes started
    PreviewServer m_previewServer;
    QUrl m_previewUrl;
    int m_previewReloadToken = 0;
    QString m_previewKey;
};
