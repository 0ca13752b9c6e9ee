#include "providers/ProviderLogoStore.h"

#include "app/AppDataLocation.h"
#include "providers/FileNames.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

namespace {

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

ProviderLogoStore &ProviderLogoStore::shared()
{
    static auto *store = new ProviderLogoStore(AppDataLocation::subfolder(AppDataLocation::providerLogosFolderName));
    return *store;
}

ProviderLogoStore::ProviderLogoStore(const QString &directory) : m_directory(directory)
{
    QDir().mkpath(m_directory); // a failure shows later as failed reads and writes
}

QImage ProviderLogoStore::image(const QString &fileName)
{
    if (const auto cached = m_cache.constFind(fileName); cached != m_cache.constEnd())
        return *cached;
    if (!FileNames::isSingleComponent(fileName))
        return {};
    const QImage loaded(QDir(m_directory).filePath(fileName));
    if (!loaded.isNull())
        m_cache.insert(fileName, loaded);
    return loaded;
}

std::optional<QString> ProviderLogoStore::saveLogo(const QString &sourcePath, const std::optional<QString> &replacing,
                                                   const QUuid &connectionId)
{
    QImageReader reader(sourcePath);
    reader.setAutoTransform(true);
    const QImage picked = reader.read();
    if (picked.isNull())
        return std::nullopt;
    const QImage logo = downscaled(picked, maxDimension);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!logo.save(&buffer, "PNG"))
        return std::nullopt;

    const QString fileName = uuidText(connectionId) + QLatin1Char('-') + uuidText(QUuid::createUuid())
        + QStringLiteral(".png");
    QSaveFile file(QDir(m_directory).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        return std::nullopt;

    if (replacing)
        deleteLogo(*replacing);
    m_cache.insert(fileName, logo);
    return fileName;
}

void ProviderLogoStore::deleteLogo(const QString &fileName)
{
    if (FileNames::isSingleComponent(fileName))
        QFile::remove(QDir(m_directory).filePath(fileName));
    m_cache.remove(fileName);
}

QImage ProviderLogoStore::downscaled(const QImage &image, int maxDimension)
{
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0)
        return image;
    const double scale = double(maxDimension) / std::max(width, height);
    if (scale >= 1)
        return image;
    return image.scaled(std::max(1, qRound(width * scale)), std::max(1, qRound(height * scale)),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
