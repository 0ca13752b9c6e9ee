#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

// Loads the logo images shipped with the application (brand logos, service logos) by name, each file
// read at most once per process. Main thread only.
class BrandLogoLoader {
public:
    // The logos compiled into the application's resources.
    static BrandLogoLoader &shared();

    explicit BrandLogoLoader(const QString &folder);

    // The image of that name (SVG first, then PNG, then any image type); a null image when there is none.
    // Misses are not remembered, so a later call looks again.
    QImage image(const QString &name);

    // Path of the file image() reads for the name, empty when there is none; views load it directly
    // when they want a sharp rendering at their own size.
    QString filePath(const QString &name) const;

private:
    // The files that may hold the name, in the order they are tried.
    QStringList candidatePaths(const QString &name) const;

    QString m_folder;
    QHash<QString, QImage> m_cache;
};
