#pragma once

#include "local/CuratedOllamaCatalog.h"
#include "local/LocalModelRecord.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// What the model library shows about its models, worked out from their records and the search text.
namespace ModelLibraryText {

// One curated category as the library lists it.
struct CuratedGroup {
    QString category;
    QList<const CuratedOllamaModel *> models; // into the catalogue, in its order
};

// The text with spaces and tabs taken off both ends (line breaks stay).
QString trimBlanks(const QString &text);

// The catalogue's categories in their listed order, each with its models that match the search text
// (name, blurb or category containing it, ignoring case); empty categories and categories the order does
// not name are left out.
QList<CuratedGroup> groupCurated(const CuratedCatalog &catalog, const QString &searchText);

// "8B · Q4_K_M · llama · 8K context"; nothing when there is nothing to say.
std::optional<QString> specsLine(const std::optional<QString> &paramSize, const std::optional<QString> &quantization,
                                 const std::optional<QString> &family, std::optional<qint64> contextLength);
// 999, "16k", "2.3M".
QString formatCount(qint64 count);
// Decimal gigabytes with one decimal: "4.4 GB".
QString gigabytes(qint64 bytes);

// The model name without its tag: "llama3.2" for "llama3.2:3b".
QString baseName(const QString &name);
QUrl ollamaLibraryPage(const QString &name);
QUrl huggingFacePage(const QString &repo);
// The Hugging Face repository a user-added model or a downloaded model file came from; nothing for Ollama
// models and for files the user picked.
std::optional<QString> huggingFaceRepo(const LocalModelRecord &record);
// What joins a downloaded file's size to its repository in the record's detail: "210 MB · from org/Model".
inline const QString downloadedFromSeparator = QStringLiteral(" · from ");

// The question asked before a model is deleted.
QString deletionMessage(const LocalModelRecord &record);

} // namespace ModelLibraryText
