#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <functional>

// Everything laid over the main window, in the order of the window's stack (back to front among equal
// depths). Each has a fixed depth: the agent confirmations in front of all, the update banner in front of
// every other overlay.
enum class RootOverlay {
    searchPalette,
    settings,
    deleteChat,
    runConfirmation,
    mcpCallConfirmation,
    desktopCallConfirmation,
    renameChat,
    deleteAllChats,
    newProject,
    renameProject,
    deleteProject,
    statistics,
    updateBanner,
};

namespace RootOverlays {
// Every overlay in stack order.
const QList<RootOverlay> &all();
QString name(RootOverlay overlay);
int depth(RootOverlay overlay);
// True when `a` is drawn behind `b`: a lower depth, or the same depth and earlier in the stack.
bool isBehind(RootOverlay a, RootOverlay b);
} // namespace RootOverlays

// The overlays present now, back to front. Rows come and go one by one, so an overlay that stays present
// keeps its item (and what the user typed into it) when another one arrives in front of it.
class OverlayStackModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        DepthRole,
    };

    explicit OverlayStackModel(std::function<bool(RootOverlay)> isPresent, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<RootOverlay> &present() const { return m_present; }
    // Reads every condition again and inserts or removes the rows that changed.
    void refresh();

private:
    std::function<bool(RootOverlay)> m_isPresent;
    QList<RootOverlay> m_present;
};
