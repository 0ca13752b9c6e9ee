/*
 * Turns picked images into small PNG files in one folder and serves them from memory after the
 * first load. saveLogo() leaves the heavy work to writeLogo() on a worker thread and touches the
 * cache only once it has resumed. Names given by callers reach the disk only after a check that
 * they are plain file names; new names are made here from UUIDs.
 */
#include "providers/ProviderLogoStore.h"

#include "core/AppDataLocation.h"
#include "core/JsonFields.h"
#include "core/UserFacingError.h"
#include "platform/AtomicFile.h"
#include "providers/FileNames.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtConcurrentRun>
#include <variant>

namespace {

struct WrittenLogo {
    QString fileName;
    QImage image;
};

// What making a logo gives: the logo; nothing when the picked file is not an image; or, when the logo
// could not be written, the system's reason.
using LogoOutcome = std::variant<std::monostate, WrittenLogo, QString>;

// Reads the picked image, scales it down and writes it as a new PNG in `directory`. Touches no state of
// the store: safe off the main thread.
LogoOutcome writeLogo(const QString &sourcePath, const QString &directory, const QUuid &connectionId)
{
    QImageReader reader(sourcePath);
    // Turns the picture as its orientation data says; photos from phones could otherwise come out
    // sideways.
    reader.setAutoTransform(true);
    const QImage picked = reader.read();
    if (picked.isNull())
        return {};
    const QImage logo = ProviderLogoStore::downscaled(picked, ProviderLogoStore::maxDimension);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so a failure here leaves no file behind.
    if (!logo.save(&buffer, "PNG"))
        return {};

    // The fresh UUID gives each save its own name, so a new logo never meets the cached image of
    // an old one.
    const QString fileName = JsonFields::uuidText(connectionId) + QLatin1Char('-')
        + JsonFields::uuidText(QUuid::createUuid()) + QStringLiteral(".png");
    if (auto error = AtomicFile::write(QDir(directory).filePath(fileName), png))
        return std::move(*error);
    return WrittenLogo{fileName, logo};
}

} // namespace

ProviderLogoStore &ProviderLogoStore::shared()
{
    // Never deleted, so it stays usable while static objects are destroyed at exit.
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
    // Keeps a name with path parts from reaching outside the folder.
    if (!FileNames::isSingleComponent(fileName))
        return {};
    const QImage loaded(QDir(m_directory).filePath(fileName));
    if (!loaded.isNull())
        m_cache.insert(fileName, loaded);
    return loaded;
}

QUrl ProviderLogoStore::imageUrl(const QString &fileName)
{
    return image(fileName).isNull() ? QUrl() : QUrl::fromLocalFile(QDir(m_directory).filePath(fileName));
}

QCoro::Task<std::optional<QString>> ProviderLogoStore::saveLogo(QString sourcePath, std::optional<QString> replacing,
                                                                QUuid connectionId)
{
    // The worker gets copies of the arguments, so it shares nothing with the store while this
    // coroutine is suspended.
    const LogoOutcome outcome = co_await QtConcurrent::run(writeLogo, sourcePath, m_directory, connectionId);
    if (const QString *error = std::get_if<QString>(&outcome))
        throw UserFacingError(QStringLiteral("The logo could not be saved: ") + *error);
    const WrittenLogo *written = std::get_if<WrittenLogo>(&outcome);
    if (!written)
        co_return std::nullopt;
    // Only now, with the new file written, is the old one given up.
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
    // An image of 4000 x 3000 with a limit of 256 gives 0.064, and so 256 x 192.
    const double scale = double(maxDimension) / std::max(width, height);
    if (scale >= 1)
        return image;
    // A very thin image keeps at least one pixel: 2000 x 2 gives 256 x 0.256, which would round to
    // 0.
    return image.scaled(std::max(1, qRound(width * scale)), std::max(1, qRound(height * scale)),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
