#include "providers/ProviderLogoStore.h"

#include "core/AppDataLocation.h"
#include "core/JsonFields.h"
#include "providers/FileNames.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QtConcurrent>

namespace {

struct WrittenLogo {
    QString fileName;
    QImage image;
};

// Reads the picked image, scales it down and writes it as a new PNG in `directory`; nothing when the
// file is not an image or the logo cannot be written. Touches no state of the store: safe off the main
// thread.
std::optional<WrittenLogo> writeLogo(const QString &sourcePath, const QString &directory, const QUuid &connectionId)
{
    QImageReader reader(sourcePath);
    reader.setAutoTransform(true);
    const QImage picked = reader.read();
    if (picked.isNull())
        return std::nullopt;
    const QImage logo = ProviderLogoStore::downscaled(picked, ProviderLogoStore::maxDimension);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!logo.save(&buffer, "PNG"))
        return std::nullopt;

    const QString fileName = JsonFields::uuidText(connectionId) + QLatin1Char('-')
        + JsonFields::uuidText(QUuid::createUuid()) + QStringLiteral(".png");
    QSaveFile file(QDir(directory).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        return std::nullopt;
    return WrittenLogo{fileName, logo};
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

QCoro::Task<std::optional<QString>> ProviderLogoStore::saveLogo(QString sourcePath, std::optional<QString> replacing,
                                                                QUuid connectionId)
{
    const std::optional<WrittenLogo> written =
        co_await QtConcurrent::run(writeLogo, sourcePath, m_directory, connectionId);
    if (!written)
        co_return std::nullopt;
    if (replacing)
        deleteLogo(*replacing);
    m_cache.insert(written->fileName, written->image);
    co_return written->fileName;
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
