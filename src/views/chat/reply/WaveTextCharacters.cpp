#include "views/chat/reply/WaveTextCharacters.h"

#include "core/Graphemes.h"

void WaveTextCharacters::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    m_waving.clear();
    m_still.clear();
    const QString head = Graphemes::prefix(text, wavingLimit);
    const QList<qsizetype> ends = Graphemes::ends(head);
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        m_waving << head.sliced(start, end - start);
        start = end;
    }
    m_still = text.sliced(head.size());
    emit textChanged();
}
