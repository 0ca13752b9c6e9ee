#pragma once

#include "local/HuggingFaceLookups.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// One entry of a repository's file listing.
struct HFTreeEntry {
    QString path;
    qint64 size = 0; // 0 when the listing gives none
    std::optional<QString> sha256; // lower-case, when the listing gives a 64-character digest
};

// What the Hugging Face service answers, read.
namespace HuggingFaceAnswers {

// A search answer's repositories in answered order; an empty list when it is not a list of entries each
// with a text "id" and counts (or nothing) for "downloads" and "likes".
QList<HFSearchResult> searchResults(const QByteArray &body);

// A file listing; nothing when any entry lacks its text path or has a size that is not a count.
std::optional<QList<HFTreeEntry>> tree(const QByteArray &body);

// The single-file GGUF models of a listing, in listing order (split parts and projector files left out).
QList<GGUFFile> ggufCandidates(const QList<HFTreeEntry> &entries);

// The total size of the listing's ".safetensors" files; nothing when it has none.
std::optional<qint64> safetensorsSize(const QList<HFTreeEntry> &entries);

} // namespace HuggingFaceAnswers
