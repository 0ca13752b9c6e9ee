#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The languages the code highlighter knows. `None` shows code in the base colour only.
enum class SyntaxLanguage {
    Python, JavaScript, TypeScript, Swift, Shell, Json, Go, Rust, Ruby, Php, Html, Css, C, Cpp, Java, Sql, Yaml, None
};

// How one language's code is scanned: words coloured as keywords (exact, case-sensitive), prefixes of
// comments that run to the end of the line (tried in order), block-comment delimiters (used only when both
// are present), the characters that open and close strings, and whether numbers are coloured.
struct SyntaxRule {
    QSet<QString> keywords;
    QStringList lineComment;
    std::optional<QString> blockCommentStart;
    std::optional<QString> blockCommentEnd;
    QList<QChar> stringDelimiters;
    bool supportsNumbers = true;
};

namespace SyntaxLanguages {

// The language of a code fence's tag: lower-cased and trimmed of horizontal white space; an absent, blank
// or unknown tag gives None.
SyntaxLanguage detect(const std::optional<QString> &tag);

// The language of a file extension (without the dot): lower-cased, not trimmed; unknown gives None.
SyntaxLanguage detectFileExtension(const QString &extension);

// The rule of a language; None has no rule.
const SyntaxRule *rule(SyntaxLanguage language);

} // namespace SyntaxLanguages
