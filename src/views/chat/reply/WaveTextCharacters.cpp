/*
 * Cuts a label into single characters to animate and a still remainder. Each setter that changes a
 * value runs the whole split again, and its one signal covers inputs and results alike.
 */
#include "views/chat/reply/WaveTextCharacters.h"

#include "core/Graphemes.h"

#include <QFontMetricsF>

void WaveTextCharacters::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    split();
}

void WaveTextCharacters::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    split();
}

void WaveTextCharacters::setMaximumWidth(qreal width)
{
    if (m_maximumWidth == width)
        return;
    m_maximumWidth = width;
    split();
}

void WaveTextCharacters::split()
{
    const QString shown = m_maximumWidth < 0 ? m_text
                                             : QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, m_maximumWidth);
    m_waving.clear();
    // Limited by whole graphemes, so the cut never falls inside an emoji or an accented letter.
    const QString head = Graphemes::prefix(shown, wavingLimit);
    const QList<qsizetype> ends = Graphemes::ends(head);
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        // Each end is an offset into the head, and the next piece starts there.
        m_waving << head.sliced(start, end - start);
        start = end;
    }
    m_still = shown.sliced(head.size());
    emit textChanged();
}
