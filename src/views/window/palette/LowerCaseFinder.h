#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// Finds a lower-case query in texts as their lower case would hold it (what QString::toLower makes of them)
// without making that copy: the text is searched for the characters whose lower case holds the query's first
// unit (each a fast search of its own), and lower-cased a character at a time only from there. The result is
// that of `text.toLower().contains(query)` for every script, lone surrogates included. A text held as UTF-8
// is searched as it is, with no UTF-16 copy of it.
class LowerCaseFinder {
public:
    // `lowerQuery` is already in lower case; an empty query is found in every text.
    explicit LowerCaseFinder(QString lowerQuery);

    bool isIn(QStringView text) const;
    // The same for a text given as valid UTF-8.
    bool isInUtf8(QByteArrayView text) const;

private:
    template <typename Text>
    bool isInText(const Text &text) const;
    template <typename Text>
    bool isInReadingEveryCharacter(const Text &text) const;
    template <typename Text>
    bool matchesAt(const Text &text, qsizetype position, int unit) const;

    QString m_query;
    // The characters whose lower case holds the query's first unit; none when that unit is half a surrogate
    // pair, which every text is then read character by character for.
    QVarLengthArray<char16_t, 4> m_starts;
};
