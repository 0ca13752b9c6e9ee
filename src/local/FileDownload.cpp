/*
 * Downloads a file into a partial file, checks it and only then moves it to its destination. fetch
 * opens the stream, writes piece by piece while PercentReporter passes on progress, and compares
 * size and digest with what the caller expects. The destination is not touched before keepAs, so
 * an error at an earlier step leaves it as it was. removeAbandoned finds leftovers by
 * partialPattern, which has to match the names partialPath makes.
 */
#include "local/FileDownload.h"

#include "core/WholeWrite.h"
#include "platform/PartialFile.h"
#include "providers/HttpStream.h"
#include "providers/NetworkError.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QFile>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QtConcurrentRun>
#include <algorithm>
#include <cmath>

namespace {

constexpr int transferTimeoutMs = 3600 * 1000;

// A file under way lies beside its destination under the destination's name and ".part-" with twelve random
// hexadecimal digits.
const QString partialPattern = QStringLiteral("*.part-????????????");

QString partialPath(const QString &destination)
{
    // The mask keeps 48 bits, which fit twelve hexadecimal digits; zero padding keeps small values
    // at the length partialPattern expects.
    const quint64 tag = QRandomGenerator::system()->generate64() & 0xffff'ffff'ffffULL;
    return destination + QStringLiteral(".part-") + QStringLiteral("%1").arg(tag, 12, 16, QLatin1Char('0'));
}

// Reports a share each time its whole percent changes, the first share always; never past 100 %.
class PercentReporter {
public:
    explicit PercentReporter(std::function<void(double)> report) : m_report(std::move(report)) {}
    void update(qint64 written, qint64 total)
    {
        if (total < 1 || !m_report)
            return;
        const double fraction = std::min(double(written) / double(total), 1.0);
        // 3 of 8 bytes give 0.375 and percent 37; the next piece is reported only if it reaches
        // another percent.
        const int percent = int(std::floor(fraction * 100));
        if (percent == m_lastReported)
            return;
        m_lastReported = percent;
        m_report(fraction);
    }

private:
    std::function<void(double)> m_report;
    // Below any real percent, so that 0 % is reported too.
    int m_lastReported = -1;
};

QString sha256Of(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty text, which differs from a real digest and so fails the
    // check in fetch.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

QCoro::Task<void> FileDownload::fetch(QUrl source, QString destination, Expected expected,
                                      std::function<void(double)> onProgress, CancellationToken cancel)
{
    // Files are usually served from another host than the one asked.
    HttpRequest request{QNetworkRequest(source)};
    request.request.setTransferTimeout(transferTimeoutMs);
    std::unique_ptr<HttpStream> stream = co_await HttpStream::openFollowingRedirects(std::move(request), cancel);
    if (stream->status() < 200 || stream->status() > 299)
        throw Failure(QStringLiteral("HTTP %1").arg(stream->status()));

    QString error;
    const std::unique_ptr<PartialFile> part = PartialFile::create(partialPath(destination), error);
    if (!part)
        throw Failure(QStringLiteral("couldn't write the model file: ") + error);
    QFile &file = part->file();
    // A missing or unreadable header converts to 0, and the expected size is used instead.
    const qint64 announced = stream->header("Content-Length").toLongLong();
    const qint64 total = announced > 0 ? announced : expected.size;
    PercentReporter reporter(std::move(onProgress));
    qint64 written = 0;
    while (const std::optional<QByteArray> piece = co_await stream->readPiece()) {
        if (!WholeWrite::write(file, *piece))
            throw Failure(QStringLiteral("couldn't write the model file: ") + file.errorString());
        written += piece->size();
        reporter.update(written, total);
    }
    // The digest is read through a second handle, so buffered bytes have to leave this one first.
    if (!file.flush())
        throw Failure(QStringLiteral("couldn't write the model file: ") + file.errorString());
    if (expected.size > 0 && written != expected.size)
        throw Failure(QStringLiteral("the file's size (%1 bytes) doesn't match the listing (%2 bytes)").arg(written).arg(expected.size));
    if (expected.sha256) {
        const QString path = part->path();
        // Hashing a large file would block the calling thread, so a worker does it with its own
        // copy of the path.
        QFuture<QString> hashing = QtConcurrent::run([path] { return sha256Of(path); });
        const QString digest = co_await hashing;
        // The worker does not look at the token, so a stop during hashing is noticed only here.
        if (cancel.isCancelled())
            throw NetworkError::cancelled();
        if (digest != *expected.sha256)
            throw Failure(QStringLiteral("the file's checksum doesn't match the listing"));
    }
    if (!part->keepAs(destination, error))
        throw Failure(QStringLiteral("couldn't move the model file into place: ") + error);
}

void FileDownload::removeAbandoned(const QString &folder)
{
    PartialFile::removeAbandoned(folder, partialPattern);
}
