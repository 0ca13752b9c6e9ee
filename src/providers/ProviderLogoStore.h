#pragma once

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

// The logos users give their custom provider connections: small PNG files in the "ProviderLogos"
// folder of the data folder, named "<connection UUID>-<fresh UUID>.png", at most 256 pixels on the
// longer side. Main thread only.
class ProviderLogoStore {
public:
    static constexpr int maxDimension = 256;

    // The store in the application's data folder.
    static ProviderLogoStore &shared();

    // A store kept in `directory`, which is created when missing.
    explicit ProviderLogoStore(const QString &directory);

    QString directory() const { return m_directory; }

    // The logo of that file name; a null image when the file is missing, unreadable or the name is not
    // a plain file name. Misses are not remembered.
    QImage image(const QString &fileName);

    // Where views load that logo from; empty when image() finds none, so they draw the brand's logo.
    QUrl imageUrl(const QString &fileName);

    // Makes a logo from the image file the user picked and returns its new file name; nothing when the
    // file is not an image; throws a UserFacingError with the system's words when the logo cannot be
    // written. In both cases the replaced logo stays; on success it is deleted, when named. A picked photo can be large: reading, scaling and writing
    // it run off the calling thread, which only awaits the result.
    QCoro::Task<std::optional<QString>> saveLogo(QString sourcePath, std::optional<QString> replacing,
                                                 QUuid connectionId);

    // Deletes the file and forgets its image; a missing file is fine.
    void deleteLogo(const QString &fileName);

    // The image itself, or a copy scaled so that its longer side is maxDimension; never enlarged.
    static QImage downscaled(const QImage &image, int maxDimension);

private:
    QString m_directory;
    QHash<QString, QImage> m_cache;
};
