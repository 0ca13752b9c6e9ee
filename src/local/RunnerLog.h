#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <optional>

// The kept output of one runner: its bytes decoded as UTF-8 across chunks (a character split between two
// reads is completed by the next), of which only the last `maxCharacters`
// UTF-16 units stay (never half of a character).
class RunnerLog {
public:
    static constexpr qsizetype maxCharacters = 6000;
    static constexpr qsizetype maxStatusCharacters = 120;

    // Appends a chunk; returns its text.
    QString append(const QByteArray &chunk);
    void clear();
    const QString &text() const { return m_text; }

    // The status line a chunk gives: its last non-empty line, cut to its first 120 characters; nothing when
    // that line holds only spaces and tabs.
    static std::optional<QString> statusLine(const QString &chunkText);

private:
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_text;
};
