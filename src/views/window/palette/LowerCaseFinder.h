#pragma once

#include <QString>
#include <QStringView>
#include <array>

// Finds a lower-case query in texts as their lower case would hold it (what QString::toLower makes of them)
// without making that copy: the text is lower-cased a character at a time as it is read, and ASCII that
// cannot begin a match is stepped over unread. The result is that of `text.toLower().contains(query)` for
// every script, lone surrogates included.
class LowerCaseFinder {
public:
    // `lowerQuery` is already in lower case; an empty query is found in every text.
    explicit LowerCaseFinder(QString lowerQuery);

    bool isIn(QStringView text) const;

private:
    bool matchesAt(QStringView text, qsizetype position, int unit) const;

    QString m_query;
    // For each ASCII character: whether it cannot begin a match (its lower case is not the query's first unit).
    std::array<bool, 128> m_asciiPassedOver{};
};
