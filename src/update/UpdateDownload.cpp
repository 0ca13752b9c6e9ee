#include "update/UpdateChecker.h"

#include "core/JsonFields.h"
#include "core/UserFacingError.h"
#include "core/WholeWrite.h"
#include "platform/PrivateTempFolder.h"
#include "providers/HttpStream.h"

#include <QFile>
#include <QPointer>
#include <QUuid>

// The archive goes to disk in pieces of downloadPieceBytes, never whole in memory; the fraction changes
// once per piece. The file lies in the user's private temporary folder, created exclusively, and is
// removed when the download fails.
QCoro::Task<QString> UpdateChecker::download(UpdateManifest manifest)
{
    if (!isAcceptedAddress(manifest.downloadURL))
        throw UserFacingError(QStringLiteral("The download address is not a secure (https) one."));
    HttpRequest request;
    request.request = QNetworkRequest(manifest.downloadURL);
    // The archive goes to disk as it comes: a larger buffer only holds more of it in memory, not faster.
    request.bufferedBodyBytes = downloadBufferedBytes;
    const std::unique_ptr<HttpStream> stream = co_await HttpStream::openFollowingRedirects(std::move(request));
    if (stream->status() != 200)
        throw UserFacingError(QStringLiteral("The server did not send the update (status %1).").arg(stream->status()));

    QString error;
    const QString folder = PrivateTempFolder::base(error);
    if (folder.isEmpty())
        throw UserFacingError(error);
    const QString path = folder + QStringLiteral("/OvriDownload-%1.zip")
                                      .arg(JsonFields::uuidText(QUuid::createUuid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw UserFacingError(file.errorString());

    // A download that fails leaves no part of the archive behind.
    try {
        bool announced = false;
        const qint64 expected = stream->header("content-length").toLongLong(&announced);
        const bool sizeAnnounced = announced && expected > 0;
        const QPointer<UpdateChecker> self(this);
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
        file.close();
        if (sizeAnnounced && written != expected) {
            throw UserFacingError(QStringLiteral("The downloaded update is %1 bytes long, not the %2 the server announced.")
                                      .arg(written)
                                      .arg(expected));
        }
    } catch (...) {
        file.close();
        QFile::remove(path);
        throw;
    }
    co_return path;
}
