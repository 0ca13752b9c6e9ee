#pragma once

#include "core/CancellationToken.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// The formats the search filters by: "gguf" and "mlx".
enum class HFModelFormat { gguf, mlx };

// One repository found by the search.
struct HFSearchResult {
    QString id; // owner/model
    qint64 downloads = 0;
    qint64 likes = 0;
    bool operator==(const HFSearchResult &) const = default;
};

// One single-file GGUF model of a repository.
struct GGUFFile {
    QString path; // as listed in the repository
    qint64 size = 0; // 0 when the listing gives none
    std::optional<QString> sha256; // the content's digest when the listing gives one
    bool operator==(const GGUFFile &) const = default;
};

// Questions about models published on Hugging Face; nothing is kept between calls. Repository ids and file
// paths must be plain name segments (ModelNames) and are percent-encoded into the addresses.
namespace HuggingFace {

// The service's base address; OVRI_HUGGINGFACE_URL, when set, points it elsewhere (a local mirror, tests).
QUrl endpoint();

// Text-generation repositories of the format, most downloaded first; an empty list on any failure.
QCoro::Task<QList<HFSearchResult>> search(QString query, HFModelFormat format, int limit);

// The repository's single-file GGUF models in listing order (split parts and projector files left out).
// Throws LocalAIError for llama.cpp when the repository cannot be read or holds none, NetworkError when
// the service cannot be reached.
QCoro::Task<QList<GGUFFile>> fetchGGUFCandidates(QString repo, CancellationToken cancel = {});
// The file to download when the user picks none: the first preferred quantisation, else the smallest.
QCoro::Task<GGUFFile> resolveGGUFFile(QString repo, CancellationToken cancel = {});
// The candidates by ascending size (equal sizes keep their listing order).
QCoro::Task<QList<GGUFFile>> listGGUFFiles(QString repo);
// The quantisation label in a file name ("Q4_K_M"), or an empty text.
QString quantLabel(const QString &name);
// What a file is called where the user chooses one: the quantisation its name writes, in capitals
// ("Q4_0_4_4", "IQ4_XS"); else its quantisation label; else its file name.
QString choiceLabel(const QString &path);
// The total size of the repository's ".safetensors" files; throws LocalAIError for MLX or NetworkError.
QCoro::Task<qint64> resolveMLXRepoSize(QString repo);

// Where a file of a repository is downloaded from; nothing when the repository or path is not plain names.
std::optional<QUrl> fileURL(const QString &repo, const QString &path);

} // namespace HuggingFace
