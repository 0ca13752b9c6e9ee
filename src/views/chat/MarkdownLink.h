#pragma once

#include "views/controls/LightButton.h"

// A link in a row of reply prose, as the keys and screen readers reach it: a stop of the Tab order, read
// as a link named by its words, that Return opens; focus from the keys rings its words. The row draws the
// link and takes the pointer's clicks on it: this item draws nothing and lets the pointer through. Made by
// the row, which places it over the link's words.
class MarkdownLink : public LightButton {
    Q_OBJECT

public:
    explicit MarkdownLink(QQuickItem *parent);

    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }
    // Where the link's words start in what the row says.
    qsizetype start() const { return m_start; }
    void setStart(qsizetype start) { m_start = start; }

protected:
    void componentComplete() override;

private:
    QString m_address;
    qsizetype m_start = 0;
};
