/*
 * Collects a runner's output as text, trimmed from the front, and picks a short status line from a
 * chunk.
 */
#include "local/RunnerLog.h"

#include "core/TextCut.h"

#include <QStringList>
#include <algorithm>

QString RunnerLog::append(const QByteArray &chunk)
{
    const QString text = m_decoder.decode(chunk);
    m_text += text;
    if (m_text.size() > maxCharacters) {
        // At 6010 units the cut is 10; if unit 10 is the second half of a pair, 11 go and 5999
        // stay.
        qsizetype cut = m_text.size() - maxCharacters;
        if (m_text.at(cut).isLowSurrogate())
            ++cut; // never keep half of a character
        m_text.remove(0, cut);
    }
    return text;
}

void RunnerLog::clear()
{
    m_text.clear();
    // Drops the bytes of an unfinished character, which would otherwise join the next output.
    m_decoder.resetState();
}

std::optional<QString> RunnerLog::statusLine(const QString &chunkText)
{
    const QStringList pieces = chunkText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    const QString &last = pieces.last();
    const bool blank = std::all_of(last.begin(), last.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
    if (blank)
        return std::nullopt;
    return TextCut::head(last, maxStatusCharacters);
}
