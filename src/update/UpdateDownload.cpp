#include "update/UpdateChecker.h"

#include "core/JsonFields.h"
#include "core/UserFacingError.h"
#include "core/WholeWrite.h"
#include "platform/FolderRemoval.h"
#include "platform/PrivateTempFolder.h"
#include "providers/HttpStream.h"
#include "providers/NetworkError.h"

#include <QDir>
#include <QPointer>
#include <QScopeGuard>
#include <QUuid>

namespace {

const QString archivePattern = QStringLiteral("OvriDownload-*.zip");
// Releases were once unpacked in the temporary folder; one whose installation was killed stayed there.
const QString unpackedReleasePattern = QStringLiteral("OvriUpdate-*");

} // namespace

void UpdateChecker::removeAbandonedDownloads()
{
    QString error;
    const QString folder = PrivateTempFolder::base(error);
    if (folder.isEmpty())
        return;
    PartialFile::removeAbandoned(folder, archivePattern);
    const QStringList releases = QDir(folder).entryList({unpackedReleasePattern}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &release : releases)
        FolderRemoval::removeTree(folder + QLatin1Char('/') + release);
}

// The archive goes to disk in pieces of downloadPieceBytes, never whole in memory; the fraction changes
// once per piece. The file lies in the user's private temporary folder, created exclusively, and is
// removed when the download fails or is cancelled.
QCoro::Task<QString> UpdateChecker::download(UpdateManifest manifest)
{
    if (!isAcceptedAddress(manifest.downloadURL))
        throw UserFacingError(QStringLiteral("The download address is not a secure (https) one."));
    m_archive.reset();
    m_downloadCancel = CancellationToken();
    const CancellationToken cancel = m_downloadCancel;
    const std::chrono::milliseconds stallTimeout = m_stallTimeout;
    const QPointer<UpdateChecker> self(this);
    HttpRequest request;
    request.request = QNetworkRequest(manifest.downloadURL);
    request.request.setTransferTimeout(int(stallTimeout.count()));
    // The archive goes to disk as it comes: a larger buffer only holds more of it in memory, not faster.
    request.bufferedBodyBytes = downloadBufferedBytes;
    std::shared_ptr<PartialFile> archive;
    // A download that fails leaves no part of the archive behind.
    bool done = false;
    const auto dropUnlessDone = qScopeGuard([&] {
        if (!done && self && self->m_archive == archive)
            self->m_archive.reset();
    });
    try {
        const std::unique_ptr<HttpStream> stream = co_await HttpStream::openFollowingRedirects(std::move(request), cancel);
        if (stream->status() != 200)
            throw UserFacingError(QStringLiteral("The server did not send the update (status %1).").arg(stream->status()));

        QString error;
        const QString folder = PrivateTempFolder::base(error);
        if (folder.isEmpty())
            throw UserFacingError(error);
        archive = PartialFile::create(folder + QStringLiteral("/OvriDownload-%1.zip").arg(JsonFields::uuidText(QUuid::createUuid())),
                                      error);
        if (!archive)
            throw UserFacingError(error);
        m_archive = archive;
        QFile &file = archive->file();

        bool announced = false;
        const qint64 expected = stream->header("content-length").toLongLong(&announced);
        const bool sizeAnnounced = announced && expected > 0;
        QByteArray buffer;
        buffer.reserve(downloadPieceBytes);
        qint64 written = 0;
        auto writeBuffer = [&] {
            if (!WholeWrite::write(file, buffer))
                throw UserFacingError(file.errorString());
            written += buffer.size();
            buffer.resize(0); // keeps the reserved room
        };
        while (const std::optional<QByteArray> piece = co_await stream->readPiece()) {
            QByteArrayView rest(*piece);
            while (!rest.isEmpty()) {
                const qsizetype room = downloadPieceBytes - buffer.size();
                buffer.append(rest.first(qMin(room, rest.size())));
                rest = rest.sliced(qMin(room, rest.size()));
                if (buffer.size() < downloadPieceBytes)
                    continue;
                writeBuffer();
                if (sizeAnnounced && self)
                    setDownloadState({DownloadState::Kind::Downloading, double(written) / double(expected), {}});
            }
        }
        writeBuffer();
        if (!file.flush())
            throw UserFacingError(file.errorString());
        if (sizeAnnounced && written != expected) {
            throw UserFacingError(QStringLiteral("The downloaded update is %1 bytes long, not the %2 the server announced.")
                                      .arg(written)
                                      .arg(expected));
        }
    } catch (const NetworkError &error) {
        // The network layer gives up on a transfer that stalls and calls it a time-out; say what happened.
        if (error.kind() != NetworkError::Kind::TimedOut)
            throw;
        throw UserFacingError(QStringLiteral("Nothing arrived from the server for %1 seconds.")
                                  .arg(std::chrono::duration_cast<std::chrono::seconds>(stallTimeout).count()));
    }
    done = true;
    co_return archive->path();
}
