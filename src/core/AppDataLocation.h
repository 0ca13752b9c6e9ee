#pragma once

#include <QString>

// The application's data folder and the folders its users keep in it.
namespace AppDataLocation {

inline const QString attachmentsFolderName = QStringLiteral("Attachments");  // message attachments, images
inline const QString modelsFolderName = QStringLiteral("Models");             // downloaded local models
inline const QString providerLogosFolderName = QStringLiteral("ProviderLogos"); // custom providers' logos

// $XDG_DATA_HOME/Ovri, private to the user; the older "TavoChat" folder moves here on first use when there
// is no "Ovri" folder yet.
QString directory();

// The folder `name` inside directory(), created when missing.
QString subfolder(const QString &name);

} // namespace AppDataLocation
