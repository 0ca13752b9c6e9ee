/*
 * Converts sidebar destinations to and from text keys, and compares and hashes them. key() and
 * fromKey() share the prefixes and the feature table, so a key written by one can be read by the
 * other. Equality and qHash() look only at the field that belongs to the destination's kind.
 */
#include "views/window/SidebarDestination.h"

#include "core/JsonFields.h"

#include <array>
#include <utility>

namespace {
// These texts are part of the keys: the models feature has the key "feature:Models". Matching is
// case-sensitive, so "feature:models" gives no destination.
constexpr std::array<std::pair<AppFeature, const char *>, 2> featureRawValues{{
    {AppFeature::projects, "Projects"},
    {AppFeature::models, "Models"},
}};

const QString featurePrefix = QStringLiteral("feature:");
const QString projectPrefix = QStringLiteral("project:");
} // namespace

QString AppFeatures::rawValue(AppFeature feature)
{
    for (const auto &[value, raw] : featureRawValues)
        if (value == feature)
            return QString::fromLatin1(raw);
    return {};
}

std::optional<AppFeature> AppFeatures::fromRawValue(const QString &raw)
{
    for (const auto &[value, text] : featureRawValues)
        if (raw == QLatin1String(text))
            return value;
    return std::nullopt;
}

// Fields that the kind does not use are ignored, so two chat destinations are equal whatever their
// feature or projectId holds.
bool SidebarDestination::operator==(const SidebarDestination &other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::feature:
        return feature == other.feature;
    case Kind::project:
        return projectId == other.projectId;
    case Kind::chat:
    case Kind::compare:
        return true;
    }
    return true;
}

QString SidebarDestination::key() const
{
    switch (kind) {
    case Kind::chat:
        return QStringLiteral("chat");
    case Kind::feature:
        return featurePrefix + AppFeatures::rawValue(feature);
    case Kind::project:
        return projectPrefix + JsonFields::uuidText(projectId);
    case Kind::compare:
        return QStringLiteral("compare");
    }
    return {};
}

std::optional<SidebarDestination> SidebarDestination::fromKey(const QString &key)
{
    if (key == QLatin1String("chat"))
        return chat();
    if (key == QLatin1String("compare"))
        return compare();
    if (key.startsWith(featurePrefix)) {
        if (const auto feature = AppFeatures::fromRawValue(key.mid(featurePrefix.size())))
            return of(*feature);
        return std::nullopt;
    }
    if (key.startsWith(projectPrefix)) {
        const QUuid id = QUuid::fromString(key.mid(projectPrefix.size()));
        // QUuid::fromString() returns a null UUID for text it cannot parse, so a malformed id
        // yields no destination instead of one for a project that cannot exist.
        if (id.isNull())
            return std::nullopt;
        return project(id);
    }
    return std::nullopt;
}

// Must mix in no field that operator== ignores, or equal destinations could get different hashes
// and be missed in a QHash or QSet.
size_t qHash(const SidebarDestination &destination, size_t seed)
{
    const size_t kind = qHash(static_cast<int>(destination.kind), seed);
    switch (destination.kind) {
    case SidebarDestination::Kind::feature:
        return qHashMulti(kind, AppFeatures::rawValue(destination.feature));
    case SidebarDestination::Kind::project:
        return qHashMulti(kind, destination.projectId);
    case SidebarDestination::Kind::chat:
    case SidebarDestination::Kind::compare:
        return kind;
    }
    return kind;
}
