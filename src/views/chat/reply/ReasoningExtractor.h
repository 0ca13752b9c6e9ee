#pragma once

#include <QString>
#include <optional>

// Separates a reply's reasoning, written between the first "<think>" and the "</think>" after it, from
// the answer the reply shows. Tags are matched case-sensitively; only the first pair counts.
namespace ReasoningExtractor {

struct Result {
    std::optional<QString> reasoning; // trimmed; absent when the text holds no "<think>"; may be empty
    QString answer;
    bool isInProgress = false; // "<think>" without a later "</think>"

    bool operator==(const Result &) const = default;
};

Result extract(const QString &text);

} // namespace ReasoningExtractor
