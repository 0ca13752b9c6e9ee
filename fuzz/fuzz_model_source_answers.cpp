// Feeds arbitrary answers to the readers of what the model services send, the input's first byte picking
// which: a Hugging Face search, a repository's file listing (with its GGUF candidates and weight size), a
// registry image manifest and a configuration blob. What must hold for any input: counts and sizes are never
// negative, a digest kept is 64 characters, a candidate is a GGUF file of the listing, and a blob digest
// taken holds only plain name characters and no empty, "." or ".." segment.

#include "local/HuggingFaceAnswers.h"
#include "local/OllamaRegistryAnswers.h"
#include "FuzzPromise.h"

#include <QJsonDocument>
#include <cstdio>
#include <cstdlib>

namespace {

void readListing(const QByteArray &body)
{
    const std::optional<QList<HFTreeEntry>> entries = HuggingFaceAnswers::tree(body);
    if (!entries)
        return;
    for (const HFTreeEntry &entry : *entries) {
        require(entry.size >= 0, "a negative file size");
        require(!entry.sha256 || entry.sha256->size() == 64, "a digest of another length");
    }
    for (const GGUFFile &file : HuggingFaceAnswers::ggufCandidates(*entries)) {
        require(file.path.endsWith(u".gguf", Qt::CaseInsensitive), "a candidate that is no GGUF file");
        require(std::any_of(entries->begin(), entries->end(), [&](const HFTreeEntry &e) { return e.path == file.path; }),
                "a candidate not in the listing");
    }
    if (const std::optional<qint64> size = HuggingFaceAnswers::safetensorsSize(*entries))
        require(*size >= 0, "a negative weight size");
}

void readManifest(const QJsonObject &manifest)
{
    if (const std::optional<qint64> size = OllamaRegistryAnswers::manifestSize(manifest))
        require(*size >= 1, "a manifest size below 1");
    if (const std::optional<QString> digest = OllamaRegistryAnswers::configDigest(manifest)) {
        for (const QChar c : *digest)
            require(c.isLetterOrNumber() ? c.unicode() < 128 : QStringLiteral(".-_:/").contains(c),
                    "a digest with characters an address would read");
        for (const QString &segment : digest->split(u'/'))
            require(!segment.isEmpty() && segment != u"." && segment != u"..", "a digest that climbs out of its folder");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray body(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    switch (data[0] % 4) {
    case 0:
        for (const HFSearchResult &result : HuggingFaceAnswers::searchResults(body))
            require(result.downloads >= 0 && result.likes >= 0, "a negative count");
        break;
    case 1:
        readListing(body);
        break;
    case 2:
        readManifest(QJsonDocument::fromJson(body).object());
        break;
    default:
        if (const std::optional<OllamaModelSpecs> specs = OllamaRegistryAnswers::specs(QJsonDocument::fromJson(body).object()))
            require(specs->paramSize || specs->quantization || specs->family, "specifications that name nothing");
        break;
    }
    return 0;
}
