/*
 * Holds the fixed table of overlays and keeps the list of present ones in drawing order. The
 * RootOverlays functions read names and depths from that table, and isBehind() combines depth and
 * enum position into one total order. OverlayStackModel::refresh() asks its predicate about each
 * overlay in turn and uses that order to find the single row to insert or remove.
 */
#include "views/window/RootOverlays.h"

#include <algorithm>
#include <array>

namespace {
struct OverlayEntry {
    RootOverlay overlay;
    const char *name;
    int depth;
};

// In stack order.
constexpr std::array<OverlayEntry, 13> entries{{
    {RootOverlay::searchPalette, "searchPalette", 0},
    {RootOverlay::settings, "settings", 0},
    {RootOverlay::deleteChat, "deleteChat", 0},
    {RootOverlay::runConfirmation, "runConfirmation", 20},
    {RootOverlay::mcpCallConfirmation, "mcpCallConfirmation", 20},
    {RootOverlay::desktopCallConfirmation, "desktopCallConfirmation", 20},
    {RootOverlay::renameChat, "renameChat", 0},
    {RootOverlay::deleteAllChats, "deleteAllChats", 0},
    {RootOverlay::newProject, "newProject", 0},
    {RootOverlay::renameProject, "renameProject", 0},
    {RootOverlay::deleteProject, "deleteProject", 0},
    {RootOverlay::statistics, "statistics", 0},
    {RootOverlay::updateBanner, "updateBanner", 5},
}};

// The enum value is the array index, so the table has to list the overlays in the order of the
// enum: settings has value 1 and is entries[1]. A new overlay needs its row at the matching place.
const OverlayEntry &entry(RootOverlay overlay)
{
    return entries[static_cast<size_t>(overlay)];
}
} // namespace

const QList<RootOverlay> &RootOverlays::all()
{
    static const QList<RootOverlay> overlays = [] {
        QList<RootOverlay> list;
        for (const OverlayEntry &e : entries)
            list.append(e.overlay);
        return list;
    }();
    return overlays;
}

QString RootOverlays::name(RootOverlay overlay)
{
    return QString::fromLatin1(entry(overlay).name);
}

int RootOverlays::depth(RootOverlay overlay)
{
    return entry(overlay).depth;
}

// For example, updateBanner (depth 5) is behind runConfirmation (depth 20) although its enum value
// is higher, while searchPalette and settings, both at depth 0, are ordered by enum value.
bool RootOverlays::isBehind(RootOverlay a, RootOverlay b)
{
    if (depth(a) != depth(b))
        return depth(a) < depth(b);
    return static_cast<int>(a) < static_cast<int>(b);
}

OverlayStackModel::OverlayStackModel(std::function<bool(RootOverlay)> isPresent, QObject *parent)
    : QAbstractListModel(parent)
    , m_isPresent(std::move(isPresent))
{
}

int OverlayStackModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_present.size());
}

QVariant OverlayStackModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const RootOverlay overlay = m_present.at(index.row());
    switch (role) {
    case NameRole:
        return RootOverlays::name(overlay);
    case DepthRole:
        return RootOverlays::depth(overlay);
    default:
        return {};
    }
}

QHash<int, QByteArray> OverlayStackModel::roleNames() const
{
    return {{NameRole, "name"}, {DepthRole, "depth"}};
}

void OverlayStackModel::refresh()
{
    for (RootOverlay overlay : RootOverlays::all()) {
        const bool shown = m_isPresent(overlay);
        // No two overlays compare equal under isBehind(), so this is either the overlay's own row
        // or the row where it belongs. The search relies on m_present staying sorted, which
        // inserting at this row preserves.
        const auto at = std::lower_bound(m_present.cbegin(), m_present.cend(), overlay, RootOverlays::isBehind);
        const int row = int(at - m_present.cbegin());
        const bool listed = at != m_present.cend() && *at == overlay;
        if (shown && !listed) {
            beginInsertRows({}, row, row);
            m_present.insert(row, overlay);
            endInsertRows();
        } else if (!shown && listed) {
            beginRemoveRows({}, row, row);
            m_present.removeAt(row);
            endRemoveRows();
        }
    }
}
