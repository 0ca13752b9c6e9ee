#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// The description of the newest release that the download server publishes.
struct UpdateManifest {
    QString latestVersion;
    QUrl downloadURL;
    std::optional<QString> releaseNotes;

    // Versions equal, addresses equal as URLs, notes both absent or equal.
    bool operator==(const UpdateManifest &) const = default;

    // The manifest in a JSON object body; nothing when a required key is missing, a value has the wrong
    // type or the address does not parse. Other keys are ignored.
    static std::optional<UpdateManifest> decode(const QByteArray &json);
};
