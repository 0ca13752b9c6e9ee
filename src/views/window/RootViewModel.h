#pragma once

#include "core/Conversation.h"
#include "core/Project.h"
#include "views/window/RootOverlays.h"
#include "views/window/SidebarDestination.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class ChatViewModel;
Q_MOC_INCLUDE("app/ChatViewModel.h")

// The navigation and presentation state of the main window: which page the detail area shows, whether
// the sidebar is hidden, and which overlay or dialog is open. Child views never present anything
// themselves: they call the requests below, and the answers of the dialogs come back here to be carried
// out on the chat view model.
class RootViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The chat view model every view of the window shows and drives.
    Q_PROPERTY(ChatViewModel *chat READ chat CONSTANT)
    // The destination the sidebar highlights and changes, in the text form of SidebarDestination::key().
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)
    // The page the detail area shows: "chat", "projects", "models", "project" or "compare". A project
    // page whose project no longer exists shows the projects grid.
    Q_PROPERTY(QString page READ page NOTIFY pageChanged)
    // The project of the "project" page, as it is now (a rename shows at once).
    Q_PROPERTY(QString pageProjectId READ pageProjectId NOTIFY pageProjectChanged)
    Q_PROPERTY(QString pageProjectName READ pageProjectName NOTIFY pageProjectChanged)
    Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed NOTIFY sidebarCollapsedChanged)

    Q_PROPERTY(bool showingSearchPalette READ showingSearchPalette WRITE setShowingSearchPalette NOTIFY overlaysChanged)
    Q_PROPERTY(bool showingSettings READ showingSettings WRITE setShowingSettings NOTIFY overlaysChanged)
    // The page the settings open at: the one last asked for, else "general".
    Q_PROPERTY(QString settingsInitialPage READ settingsInitialPage NOTIFY overlaysChanged)
    // {id, title} of the chat whose dialog is open, undefined while none is.
    Q_PROPERTY(QVariant conversationPendingDeletion READ conversationPendingDeletion NOTIFY overlaysChanged)
    Q_PROPERTY(QVariant conversationPendingRename READ conversationPendingRename NOTIFY overlaysChanged)
    Q_PROPERTY(bool showingDeleteAllChats READ showingDeleteAllChats WRITE setShowingDeleteAllChats NOTIFY overlaysChanged)
    Q_PROPERTY(bool showingNewProjectDialog READ showingNewProjectDialog WRITE setShowingNewProjectDialog NOTIFY overlaysChanged)
    // {id, name} of the project whose dialog is open, undefined while none is.
    Q_PROPERTY(QVariant projectPendingRename READ projectPendingRename NOTIFY overlaysChanged)
    Q_PROPERTY(QVariant projectPendingDeletion READ projectPendingDeletion NOTIFY overlaysChanged)
    // The overlays present now, back to front (roles `name`, `depth`).
    Q_PROPERTY(QAbstractItemModel *overlays READ overlays CONSTANT)

public:
    // On the process's chat view model.
    explicit RootViewModel(QObject *parent = nullptr);
    RootViewModel(ChatViewModel &chat, QObject *parent = nullptr);

    ChatViewModel *chat() const { return &m_chat; }
    const SidebarDestination &destination() const { return m_destination; }
    void setDestination(const SidebarDestination &destination);
    QString selection() const { return m_destination.key(); }
    void setSelection(const QString &key);
    QString page() const;
    QString pageProjectId() const;
    QString pageProjectName() const;
    bool sidebarCollapsed() const { return m_sidebarCollapsed; }

    bool showingSearchPalette() const { return m_showingSearchPalette; }
    void setShowingSearchPalette(bool showing);
    bool showingSettings() const { return m_showingSettings; }
    void setShowingSettings(bool showing);
    QString settingsInitialPage() const;
    QVariant conversationPendingDeletion() const;
    QVariant conversationPendingRename() const;
    bool showingDeleteAllChats() const { return m_showingDeleteAllChats; }
    void setShowingDeleteAllChats(bool showing);
    bool showingNewProjectDialog() const { return m_showingNewProjectDialog; }
    void setShowingNewProjectDialog(bool showing);
    QVariant projectPendingRename() const;
    QVariant projectPendingDeletion() const;
    QAbstractItemModel *overlays() { return &m_overlays; }
    const QList<RootOverlay> &presentOverlays() const { return m_overlays.present(); }

    // ---- Navigation ------------------------------------------------------------------------------------

    Q_INVOKABLE void toggleSidebar();
    // A new empty chat (the open one is saved and its running send stopped), on the chat screen.
    Q_INVOKABLE void newChat();
    // The search palette's choice of a chat: opens it on the chat screen.
    Q_INVOKABLE void openConversation(const QUuid &conversationId);
    // The model library's chat action: a new chat with that model chosen and remembered.
    Q_INVOKABLE void startChatWithModel(const QString &modelId);
    // The settings at `pageId`, or at "general" when no page is named (an empty text names none).
    Q_INVOKABLE void openSettings(const QString &pageId = QString());
    // The open chat's workspace at the file `path`, or at no particular file when it is empty.
    Q_INVOKABLE void openWorkspace(const QString &path);

    // ---- Dialog requests (the sidebar's and the pages' row actions) ------------------------------------

    Q_INVOKABLE void requestConversationDeletion(const QUuid &conversationId);
    Q_INVOKABLE void requestConversationRename(const QUuid &conversationId);
    Q_INVOKABLE void requestProjectRename(const QUuid &projectId);
    Q_INVOKABLE void requestProjectDeletion(const QUuid &projectId);

    // ---- Dialog answers ----------------------------------------------------------------------------------

    // A dialog closing itself (backdrop, Cancel, Escape, or after a rename), or the update banner once it
    // has left after its offer was withdrawn: the overlay of that name goes.
    Q_INVOKABLE void dismiss(const QString &overlay);
    Q_INVOKABLE void confirmConversationDeletion();
    Q_INVOKABLE void confirmConversationRename(const QString &title);
    Q_INVOKABLE void confirmDeleteAllChats();
    Q_INVOKABLE void confirmNewProject(const QString &name);
    Q_INVOKABLE void confirmProjectRename(const QString &name);
    Q_INVOKABLE void confirmProjectDeletion();
    // The computer-control confirmation's answer: "allowOnce", "allowAll" or "deny".
    Q_INVOKABLE void respondToDesktopCall(const QString &decision);

signals:
    void selectionChanged();
    void pageChanged();
    void pageProjectChanged();
    void sidebarCollapsedChanged();
    void overlaysChanged();

private:
    QString resolvedPage() const;
    bool isPresent(RootOverlay overlay) const;
    // After any change of overlay state: notifies and updates the stack.
    void overlayStateChanged();
    std::optional<Conversation> conversation(const QUuid &id) const;
    std::optional<Project> project(const QUuid &id) const;

    ChatViewModel &m_chat;
    SidebarDestination m_destination;
    QString m_page;
    bool m_sidebarCollapsed = false;
    bool m_showingSearchPalette = false;
    bool m_showingSettings = false;
    std::optional<QString> m_settingsInitialSelectionId;
    std::optional<Conversation> m_conversationPendingDeletion;
    std::optional<Conversation> m_conversationPendingRename;
    bool m_showingDeleteAllChats = false;
    bool m_showingNewProjectDialog = false;
    std::optional<Project> m_projectPendingRename;
    std::optional<Project> m_projectPendingDeletion;
    // From the offer of a version until the banner has left after the offer was withdrawn.
    bool m_showingUpdateBanner = false;
    OverlayStackModel m_overlays;
};
