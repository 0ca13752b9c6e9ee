// Pulling Ollama models by name with live progress, and deleting them, through Ollama's HTTP API.

#include "local/LocalAIManager.h"

#include "local/LocalHttp.h"
#include "local/OllamaPullProgress.h"
#include "providers/HttpStream.h"
#include "providers/NetworkError.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace std::chrono_literals;

// Returns true only when the server reported success. A blank name, or a call while another pull
// runs, returns false and leaves the shown pull state alone.
QCoro::Task<bool> LocalAIManager::pullOllamaModel(QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || m_isPulling)
        co_return false;
    const CancellationToken lifetime = m_lifetime;
    // Set before the first await, so a second call made while this one is suspended sees
    // m_isPulling and backs out.
    setPull(true, trimmed, QStringLiteral("Starting download of ") + trimmed + QStringLiteral("…"), std::nullopt);

    HttpRequest request{QNetworkRequest(loopbackURL(LocalBackend::ollama, QStringLiteral("/api/pull"))), "POST",
                        QJsonDocument(QJsonObject{{"model", trimmed}, {"stream", true}}).toJson(QJsonDocument::Compact)};
    // One hour in milliseconds. Qt aborts only when no bytes arrive for that long, so a slow
    // download that keeps moving can take longer.
    request.request.setTransferTimeout(3600 * 1000);
    std::optional<QString> outcome;
    bool succeeded = false;
    try {
        const std::unique_ptr<HttpStream> stream = co_await HttpStream::open(std::move(request), lifetime);
        if (stream->status() != 200) {
            outcome = QStringLiteral("Could not start the download — is the model name right?");
        } else {
            // The answer is a stream of JSON lines. Returning true reads on and false stops; a
            // line that can't be parsed is skipped.
            co_await stream->readLines([&](QByteArrayView line) {
                const std::optional<OllamaPullProgress> progress = OllamaPullProgress::parse(line);
                if (!progress)
                    return true;
                if (progress->error) {
                    outcome = QStringLiteral("Error: ") + *progress->error;
                    return false;
                }
                // Overwritten by each parsed line, so "success" has to be the last step reported.
                succeeded = progress->step == QLatin1String("success");
                if (progress->fraction)
                    setPullStatus(progress->statusText(), progress->fraction);
                else
                    setPullStatus(progress->step.isEmpty() ? m_pullStatus : progress->step, std::nullopt);
                return true;
            });
            // The stream can close cleanly without an error or a success; that counts as a
            // failure.
            if (!outcome && !succeeded)
                outcome = QStringLiteral("Download failed: the download ended early");
        }
    } catch (const NetworkError &error) {
        // When the manager is ending, the coroutine leaves without touching its members.
        if (lifetime.isCancelled())
            co_return false;
        outcome = QStringLiteral("Download failed: ") + error.text();
    }
    if (!outcome) {
        setPullStatus(QStringLiteral("Done — ") + trimmed + QStringLiteral(" is ready."), std::nullopt);
        // The list is refreshed while the pull still counts as running, so the new model is listed
        // before the pull is shown as over.
        co_await refreshOllamaModels(false);
        if (lifetime.isCancelled())
            co_return true;
    }
    // The name and fraction are cleared, but the last status stays so that the user can read how
    // the pull ended.
    setPull(false, std::nullopt, outcome ? outcome : m_pullStatus, std::nullopt);
    co_return !outcome;
}

QCoro::Task<void> LocalAIManager::deleteOllamaModel(QString name)
{
    const CancellationToken lifetime = m_lifetime;
    const QByteArray body = QJsonDocument(QJsonObject{{"model", name}}).toJson(QJsonDocument::Compact);
    LocalHttp::Request request{loopbackURL(LocalBackend::ollama, QStringLiteral("/api/delete")), 30s, QByteArray("DELETE"), body};
    request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    // The answer is not looked at; the refreshed list shows what the server still has.
    co_await LocalHttp::send(std::move(request));
    if (!lifetime.isCancelled())
        co_await refreshOllamaModels(false);
}

// The four values change together under one pullChanged, so listeners never see a new name beside
// an old status.
void LocalAIManager::setPull(bool isPulling, std::optional<QString> name, std::optional<QString> status,
                             std::optional<double> fraction)
{
    if (isPulling == m_isPulling && name == m_pullingModelName && status == m_pullStatus && fraction == m_pullFraction)
        return;
    m_isPulling = isPulling;
    m_pullingModelName = std::move(name);
    m_pullStatus = std::move(status);
    m_pullFraction = fraction;
    emit pullChanged();
}

void LocalAIManager::setPullStatus(std::optional<QString> status, std::optional<double> fraction)
{
    setPull(m_isPulling, m_pullingModelName, std::move(status), fraction);
}
