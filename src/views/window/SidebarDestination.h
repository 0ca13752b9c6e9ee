#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUuid>
#include <optional>

// The feature pages the sidebar's navigation rows open, in the order of the rows.
enum class AppFeature {
    projects,
    models,
};

namespace AppFeatures {
QString rawValue(AppFeature feature);
// Only an exact, case-sensitive match of a raw value gives a feature.
std::optional<AppFeature> fromRawValue(const QString &raw);
} // namespace AppFeatures

// What the detail area of the main window shows.
struct SidebarDestination {
    enum class Kind {
        chat,
        feature,
        project,
        compare, // model comparison; offered by the sidebar's last navigation row
    };

    Kind kind = Kind::chat;
    AppFeature feature = AppFeature::projects; // for `feature` only
    QUuid projectId{};                         // for `project` only

    static SidebarDestination chat() { return {}; }
    static SidebarDestination of(AppFeature feature) { return {Kind::feature, feature, {}}; }
    static SidebarDestination project(const QUuid &id) { return {Kind::project, AppFeature::projects, id}; }
    static SidebarDestination compare() { return {Kind::compare, AppFeature::projects, {}}; }

    // Same case and equal payload; the payload of another case is ignored.
    bool operator==(const SidebarDestination &other) const;

    // The text form QML binds to: "chat", "feature:Projects", "feature:Models", "project:<id>", "compare".
    QString key() const;
    // Nothing for a text that names no destination.
    static std::optional<SidebarDestination> fromKey(const QString &key);
};

size_t qHash(const SidebarDestination &destination, size_t seed = 0);
