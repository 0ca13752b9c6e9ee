#pragma once

#include <QByteArrayView>
#include <utility>
#include <vector>

// Finds where each element of a JSON array lies in its text, without reading the elements, as the text
// arrives piece by piece: a long stored list is then read one element at a time, never held as one text
// or one tree of all its values. Only the array's outline is checked here (brackets, strings, commas);
// whether an element is valid JSON is for whoever reads it.
class JsonArraySplitter {
public:
    // Finds the elements complete in `text`: the array's text from where the previous call's consumed()
    // ended (from its start the first time). `isLast` when no text follows. False when the text is not
    // (the rest of) one array, whitespace around it allowed.
    bool split(QByteArrayView text, bool isLast);

    // How much of the last text was split; the rest begins the next text.
    qsizetype consumed() const { return m_consumed; }
    qsizetype count() const { return qsizetype(m_elements.size()); }
    // The text of element `index` of the last text, without the whitespace and commas around it.
    QByteArrayView element(qsizetype index) const;

private:
    enum class Expecting { openingBracket, firstElement, element, separator, nothingMore };

    QByteArrayView m_text;
    std::vector<std::pair<qsizetype, qsizetype>> m_elements; // where each begins and ends in m_text
    qsizetype m_consumed = 0;
    Expecting m_expecting = Expecting::openingBracket;
};
