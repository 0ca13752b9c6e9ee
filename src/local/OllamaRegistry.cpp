/*
 * Looks up a model's size and specifications in the registry over HTTP. Both lookups start with
 * the manifest, whose address is built only from a name that passed the checks. The size is read
 * from the manifest itself; the specifications need a second request, for the blob whose digest
 * the manifest gives. OllamaRegistryAnswers reads the JSON, and a failure at one step ends the
 * lookup with no result.
 */
#include "local/OllamaRegistry.h"

#include "local/LocalHttp.h"
#include "local/ModelNames.h"
#include "local/OllamaRegistryAnswers.h"

#include <QJsonObject>

using namespace std::chrono_literals;

namespace {

// Given to each request separately, so fetchSpecs, which sends two, can take longer than this.
constexpr auto requestTimeout = 10s;

struct ModelAndTag {
    QString model;
    QString tag;
};

// Cuts at the first colon: "a:b" gives model "a" and tag "b", while "a:b:c" gives tag "b:c", which
// manifestURL refuses for its colon.
std::optional<ModelAndTag> split(const QString &name)
{
    const QString trimmed = name.trimmed();
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    QStringList pieces = colon < 0 ? QStringList{trimmed} : QStringList{trimmed.left(colon), trimmed.mid(colon + 1)};
    // Dropping empty pieces makes "model:" the same as "model", so both get the tag "latest".
    pieces.removeAll(QString());
    if (pieces.isEmpty())
        return std::nullopt;
    return ModelAndTag{pieces[0], pieces.size() > 1 ? pieces[1] : QStringLiteral("latest")};
}

QUrl registryURL(const QString &model, const QString &kind, const QString &reference)
{
    QString base = OllamaRegistry::endpoint().toString(QUrl::FullyEncoded);
    // Without this, a base ending in "/" would give "//v2" in the address.
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The colon is left unencoded because a digest has one between algorithm and hash. Strict mode
    // makes a malformed address invalid instead of quietly repairing it, which manifestURL relies
    // on when it tests isValid().
    return QUrl(base + QStringLiteral("/v2/library/") + ModelNames::encodedPath(model) + QLatin1Char('/') + kind
                    + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(reference, ":")),
                QUrl::StrictMode);
}

QCoro::Task<std::optional<QJsonObject>> fetchManifest(QString name)
{
    const std::optional<QUrl> url = OllamaRegistry::manifestURL(name);
    if (!url)
        co_return std::nullopt;
    LocalHttp::Request request{*url, requestTimeout};
    request.headers.append(qMakePair(QByteArray("Accept"), QByteArray("application/vnd.docker.distribution.manifest.v2+json")));
    const auto answer = co_await LocalHttp::send(std::move(request));
    if (!answer || answer->status != 200)
        co_return std::nullopt;
    co_return LocalHttp::jsonObject(answer->body);
}

} // namespace

QUrl OllamaRegistry::endpoint()
{
    // Read at each call, so a change counts from the next lookup; a variable set to nothing counts
    // as unset.
    const QString overridden = qEnvironmentVariable("OVRI_OLLAMA_REGISTRY_URL");
    return QUrl(overridden.isEmpty() ? QStringLiteral("https://registry.ollama.ai") : overridden);
}

std::optional<QUrl> OllamaRegistry::manifestURL(const QString &name)
{
    const std::optional<ModelAndTag> parts = split(name);
    // isSafePath allows several segments, which suits a model such as "a/b" but not a tag, hence
    // the extra test for "/".
    if (!parts || !ModelNames::isSafePath(parts->model) || !ModelNames::isSafePath(parts->tag) || parts->tag.contains('/'))
        return std::nullopt;
    const QUrl url = registryURL(parts->model, QStringLiteral("manifests"), parts->tag);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

QCoro::Task<std::optional<qint64>> OllamaRegistry::fetchSize(QString name)
{
    const std::optional<QJsonObject> manifest = co_await fetchManifest(name);
    co_return manifest ? OllamaRegistryAnswers::manifestSize(*manifest) : std::nullopt;
}

// The name is taken by value because it is read again after the first co_await, when a reference
// might no longer be valid.
QCoro::Task<std::optional<OllamaModelSpecs>> OllamaRegistry::fetchSpecs(QString name)
{
    const std::optional<QJsonObject> manifest = co_await fetchManifest(name);
    const std::optional<QString> digest = manifest ? OllamaRegistryAnswers::configDigest(*manifest) : std::nullopt;
    if (!digest)
        co_return std::nullopt;
    // split cannot come back empty here: a digest exists only if manifestURL already accepted this
    // name.
    const QUrl blob = registryURL(split(name)->model, QStringLiteral("blobs"), *digest);
    LocalHttp::Request request{blob, requestTimeout};
    const std::optional<LocalHttp::Answer> answer = co_await LocalHttp::send(std::move(request));
    const std::optional<QJsonObject> config = answer && answer->status == 200 ? LocalHttp::jsonObject(answer->body) : std::nullopt;
    co_return config ? OllamaRegistryAnswers::specs(*config) : std::nullopt;
}
