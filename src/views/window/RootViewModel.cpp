/*
 * Turns calls from the views into navigation and overlay state, and carries confirmed actions out
 * on the chat view model. The shown page is derived from the destination by resolvedPage() and
 * stored, then derived again when the destination or the project list changes. For overlays, a
 * setter, request or answer changes a flag or pending value, and overlayStateChanged() announces
 * it and lets the stack model ask isPresent() again. The agent confirmations and the statistics
 * overlay depend on state held by other objects, so the signals of those objects refresh the stack
 * directly.
 */
#include "views/window/RootViewModel.h"

#include "app/ChatViewModel.h"
#include "app/DesktopConfirmDecision.h"
#include "app/ViewValues.h"
#include "stats/StatisticsOverlaySwitch.h"
#include "update/UpdateChecker.h"
#include "views/settings/SettingsCategories.h"

#include <QVariantMap>

namespace {
// An empty optional becomes an invalid QVariant, which QML sees as undefined.
QVariant conversationForView(const std::optional<Conversation> &conversation)
{
    if (!conversation)
        return {};
    return QVariantMap{{QStringLiteral("id"), ViewValues::of(conversation->id)},
                       {QStringLiteral("title"), conversation->title}};
}

QVariant projectForView(const std::optional<Project> &project)
{
    if (!project)
        return {};
    return QVariantMap{{QStringLiteral("id"), ViewValues::of(project->id)}, {QStringLiteral("name"), project->name}};
}

// Stores the value and returns true only when it differs, so callers announce real changes and a
// repeated call stays silent.
template <typename T>
bool assign(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}
} // namespace

RootViewModel::RootViewModel(QObject *parent)
    : RootViewModel(ChatViewModel::shared(), parent)
{
}

// m_page is initialised through resolvedPage(), which reads m_chat and m_destination, so both must
// stay declared before it. The lambda given to m_overlays is not called until refresh() runs in
// the body, when every member exists.
RootViewModel::RootViewModel(ChatViewModel &chat, QObject *parent)
    : QObject(parent)
    , m_chat(chat)
    , m_page(resolvedPage())
    , m_overlays([this](RootOverlay overlay) { return isPresent(overlay); })
{
    // The confirmations are present exactly while the chat view model holds a request.
    for (auto changed : {&ChatViewModel::pendingRunConfirmationChanged, &ChatViewModel::pendingMCPCallConfirmationChanged,
                         &ChatViewModel::pendingDesktopCallConfirmationChanged})
        connect(&m_chat, changed, this, [this] { m_overlays.refresh(); });
    // The live statistics overlay is present while its switch is on.
    connect(&StatisticsOverlaySwitch::shared(), &PersistedSwitch::isEnabledChanged, this, [this] { m_overlays.refresh(); });
    // The update banner comes with the offer of a version and stays until it has left (dismissed) after the
    // offer was withdrawn, so that it can leave as it came.
    m_showingUpdateBanner = UpdateChecker::shared().available().has_value();
    // Only the arrival of an offer is handled here. When the offer is withdrawn the flag stays
    // true, and dismiss() clears it once the banner has left.
    connect(&UpdateChecker::shared(), &UpdateChecker::availableChanged, this, [this] {
        if (UpdateChecker::shared().available() && assign(m_showingUpdateBanner, true))
            overlayStateChanged();
    });
    // A project page falls back to the grid when its project goes, and shows its new name when renamed.
    connect(&m_chat, &ChatViewModel::projectsChanged, this, [this] {
        if (assign(m_page, resolvedPage()))
            emit pageChanged();
        // Sent even when the page stays the same, because a rename changes the project's name but
        // not the page.
        emit pageProjectChanged();
    });
    // Lists what is present from the start, such as the statistics overlay when its switch is
    // already on; the signals connected above report only later changes.
    m_overlays.refresh();
}

// The destination and the page are both updated before the first signal, so a handler of any of
// the three reads a consistent state. pageChanged is sent even if the page text is equal, as when
// moving from one project to another.
void RootViewModel::setDestination(const SidebarDestination &destination)
{
    if (m_destination == destination)
        return;
    m_destination = destination;
    m_page = resolvedPage();
    emit selectionChanged();
    emit pageChanged();
    emit pageProjectChanged();
}

// A key that fromKey() cannot read leaves the current destination in place.
void RootViewModel::setSelection(const QString &key)
{
    if (const auto destination = SidebarDestination::fromKey(key))
        setDestination(*destination);
}

QString RootViewModel::page() const
{
    return m_page;
}

// Only the page falls back to "projects" when the project is missing. m_destination is left alone,
// so selection still names that project until something sets another destination.
QString RootViewModel::resolvedPage() const
{
    switch (m_destination.kind) {
    case SidebarDestination::Kind::chat:
        return QStringLiteral("chat");
    case SidebarDestination::Kind::feature:
        return m_destination.feature == AppFeature::projects ? QStringLiteral("projects") : QStringLiteral("models");
    case SidebarDestination::Kind::project:
        return project(m_destination.projectId) ? QStringLiteral("project") : QStringLiteral("projects");
    case SidebarDestination::Kind::compare:
        return QStringLiteral("compare");
    }
    return QStringLiteral("chat");
}

// Tests the resolved page rather than the destination's kind, so the id is empty while the grid
// stands in for a missing project.
QString RootViewModel::pageProjectId() const
{
    if (m_page != QLatin1String("project"))
        return {};
    return ViewValues::of(m_destination.projectId).toString();
}

void RootViewModel::openWorkspace(const QString &path)
{
    m_chat.openWorkspace(path.isEmpty() ? std::nullopt : std::optional(path));
}

QString RootViewModel::pageProjectName() const
{
    if (m_page != QLatin1String("project"))
        return {};
    // Looked up on each call, so a rename needs no copy kept here. The project can already be gone
    // while m_page still says "project", until projectsChanged is handled; the name is then empty.
    const std::optional<Project> shown = project(m_destination.projectId);
    return shown ? shown->name : QString();
}

void RootViewModel::setShowingSearchPalette(bool showing)
{
    if (assign(m_showingSearchPalette, showing))
        overlayStateChanged();
}

void RootViewModel::setShowingSettings(bool showing)
{
    if (assign(m_showingSettings, showing))
        overlayStateChanged();
}

// The page asked for survives closing the settings, since dismiss() and setShowingSettings()
// change only the flag. openSettings() without a page clears it and so returns to the default.
QString RootViewModel::settingsInitialPage() const
{
    return m_settingsInitialSelectionId.value_or(SettingsCategories::defaultPage);
}

QVariant RootViewModel::conversationPendingDeletion() const
{
    return conversationForView(m_conversationPendingDeletion);
}

QVariant RootViewModel::conversationPendingRename() const
{
    return conversationForView(m_conversationPendingRename);
}

void RootViewModel::setShowingDeleteAllChats(bool showing)
{
    if (assign(m_showingDeleteAllChats, showing))
        overlayStateChanged();
}

void RootViewModel::setShowingNewProjectDialog(bool showing)
{
    if (assign(m_showingNewProjectDialog, showing))
        overlayStateChanged();
}

QVariant RootViewModel::projectPendingRename() const
{
    return projectForView(m_projectPendingRename);
}

QVariant RootViewModel::projectPendingDeletion() const
{
    return projectForView(m_projectPendingDeletion);
}

void RootViewModel::toggleSidebar()
{
    m_sidebarCollapsed = !m_sidebarCollapsed;
    emit sidebarCollapsedChanged();
}

void RootViewModel::newChat()
{
    m_chat.startNewChat();
    setDestination(SidebarDestination::chat());
}

void RootViewModel::openConversation(const QUuid &conversationId)
{
    m_chat.selectConversation(conversationId);
    setDestination(SidebarDestination::chat());
}

void RootViewModel::startChatWithModel(const QString &modelId)
{
    m_chat.startNewChat();
    m_chat.selectModel(modelId); // remembers the choice, warms a local model and sizes the context window
    setDestination(SidebarDestination::chat());
}

void RootViewModel::openSettings(const QString &pageId)
{
    const std::optional<QString> requested = pageId.isEmpty() ? std::nullopt : std::optional(pageId);
    // The single | makes both assignments run. With || a changed page would skip the second one,
    // and the settings would not open.
    const bool changed = assign(m_settingsInitialSelectionId, requested) | assign(m_showingSettings, true);
    if (changed)
        overlayStateChanged();
}

// Keeps a copy of the chat as it is now. An id that matches no chat gives an empty value, so no
// dialog opens and one that was open for another chat goes.
void RootViewModel::requestConversationDeletion(const QUuid &conversationId)
{
    if (assign(m_conversationPendingDeletion, conversation(conversationId)))
        overlayStateChanged();
}

void RootViewModel::requestConversationRename(const QUuid &conversationId)
{
    if (assign(m_conversationPendingRename, conversation(conversationId)))
        overlayStateChanged();
}

void RootViewModel::requestProjectRename(const QUuid &projectId)
{
    if (assign(m_projectPendingRename, project(projectId)))
        overlayStateChanged();
}

void RootViewModel::requestProjectDeletion(const QUuid &projectId)
{
    if (assign(m_projectPendingDeletion, project(projectId)))
        overlayStateChanged();
}

// Names not handled here, among them the three agent confirmations and the statistics overlay,
// change nothing, because their presence is decided by other objects. The update banner goes only
// when no version is on offer; if a new offer arrived while it was leaving, the flag stays set.
void RootViewModel::dismiss(const QString &overlay)
{
    bool changed = false;
    if (overlay == RootOverlays::name(RootOverlay::searchPalette))
        changed = assign(m_showingSearchPalette, false);
    else if (overlay == RootOverlays::name(RootOverlay::settings))
        changed = assign(m_showingSettings, false);
    else if (overlay == RootOverlays::name(RootOverlay::deleteChat))
        changed = assign(m_conversationPendingDeletion, std::optional<Conversation>());
    else if (overlay == RootOverlays::name(RootOverlay::renameChat))
        changed = assign(m_conversationPendingRename, std::optional<Conversation>());
    else if (overlay == RootOverlays::name(RootOverlay::deleteAllChats))
        changed = assign(m_showingDeleteAllChats, false);
    else if (overlay == RootOverlays::name(RootOverlay::newProject))
        changed = assign(m_showingNewProjectDialog, false);
    else if (overlay == RootOverlays::name(RootOverlay::renameProject))
        changed = assign(m_projectPendingRename, std::optional<Project>());
    else if (overlay == RootOverlays::name(RootOverlay::deleteProject))
        changed = assign(m_projectPendingDeletion, std::optional<Project>());
    else if (overlay == RootOverlays::name(RootOverlay::updateBanner))
        changed = !UpdateChecker::shared().available() && assign(m_showingUpdateBanner, false);
    if (changed)
        overlayStateChanged();
}

// The id is read from the pending value, so the deletion has to come before the reset. Without a
// pending chat the call does nothing, which also makes a second confirmation harmless.
void RootViewModel::confirmConversationDeletion()
{
    if (!m_conversationPendingDeletion)
        return;
    m_chat.deleteConversation(m_conversationPendingDeletion->id);
    m_conversationPendingDeletion.reset();
    overlayStateChanged();
}

void RootViewModel::confirmConversationRename(const QString &title)
{
    if (!m_conversationPendingRename)
        return;
    m_chat.renameConversation(m_conversationPendingRename->id, title);
    m_conversationPendingRename.reset();
    overlayStateChanged();
}

void RootViewModel::confirmDeleteAllChats()
{
    m_chat.deleteAllUnfiledConversations();
    if (assign(m_showingDeleteAllChats, false))
        overlayStateChanged();
}

// The project is created first because the destination needs its id, and resolvedPage() then looks
// that id up among the chat view model's projects.
void RootViewModel::confirmNewProject(const QString &name)
{
    const Project created = m_chat.createProject(name);
    if (assign(m_showingNewProjectDialog, false))
        overlayStateChanged();
    setDestination(SidebarDestination::project(created.id));
}

void RootViewModel::confirmProjectRename(const QString &name)
{
    if (!m_projectPendingRename)
        return;
    m_chat.renameProject(m_projectPendingRename->id, name);
    m_projectPendingRename.reset();
    overlayStateChanged();
}

void RootViewModel::confirmProjectDeletion()
{
    if (!m_projectPendingDeletion)
        return;
    // Copied because the id is still needed after the project has been deleted.
    const QUuid id = m_projectPendingDeletion->id;
    m_chat.deleteProject(id);
    // The fallback in resolvedPage() would change only the page. Moving the destination as well
    // makes the sidebar's selection stop naming the deleted project.
    if (m_destination == SidebarDestination::project(id))
        setDestination(SidebarDestination::of(AppFeature::projects));
    m_projectPendingDeletion.reset();
    overlayStateChanged();
}

// Any other text is ignored and sends no answer. The overlay is not closed here: it goes when the
// chat view model signals that its pending request changed.
void RootViewModel::respondToDesktopCall(const QString &decision)
{
    if (decision == QLatin1String("allowOnce"))
        m_chat.respondToDesktopCallConfirmation(DesktopConfirmDecision::allowOnce);
    else if (decision == QLatin1String("allowAll"))
        m_chat.respondToDesktopCallConfirmation(DesktopConfirmDecision::allowAll);
    else if (decision == QLatin1String("deny"))
        m_chat.respondToDesktopCallConfirmation(DesktopConfirmDecision::deny);
}

// The predicate behind the overlay stack. A new overlay needs a case here, or it counts as absent,
// and whatever changes its state must lead to a refresh of m_overlays.
bool RootViewModel::isPresent(RootOverlay overlay) const
{
    switch (overlay) {
    case RootOverlay::searchPalette:
        return m_showingSearchPalette;
    case RootOverlay::settings:
        return m_showingSettings;
    case RootOverlay::deleteChat:
        return m_conversationPendingDeletion.has_value();
    case RootOverlay::runConfirmation:
        return m_chat.pendingRunConfirmation().has_value();
    case RootOverlay::mcpCallConfirmation:
        return m_chat.pendingMCPCallConfirmation().has_value();
    case RootOverlay::desktopCallConfirmation:
        return m_chat.pendingDesktopCallConfirmation().has_value();
    case RootOverlay::renameChat:
        return m_conversationPendingRename.has_value();
    case RootOverlay::deleteAllChats:
        return m_showingDeleteAllChats;
    case RootOverlay::newProject:
        return m_showingNewProjectDialog;
    case RootOverlay::renameProject:
        return m_projectPendingRename.has_value();
    case RootOverlay::deleteProject:
        return m_projectPendingDeletion.has_value();
    case RootOverlay::statistics:
        return StatisticsOverlaySwitch::shared().isEnabled();
    case RootOverlay::updateBanner:
        return m_showingUpdateBanner;
    }
    return false;
}

// Call this after the state has been changed, since refresh() reads it again. The properties are
// announced before rows come or go, so an item created for a new row finds its dialog's values up
// to date.
void RootViewModel::overlayStateChanged()
{
    emit overlaysChanged();
    m_overlays.refresh();
}

std::optional<Conversation> RootViewModel::conversation(const QUuid &id) const
{
    for (const Conversation &conversation : m_chat.conversations())
        if (conversation.id == id)
            return conversation;
    return std::nullopt;
}

// Returns a copy, so the result stays valid when the project list changes later.
std::optional<Project> RootViewModel::project(const QUuid &id) const
{
    for (const Project &project : m_chat.projects())
        if (project.id == id)
            return project;
    return std::nullopt;
}
