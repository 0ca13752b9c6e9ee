#pragma once

#include <QQuickItem>

class MarkdownText;
class QQuickRectangle;
class QQuickText;

// A row of reply prose with a mark beside its text: a list item's dot or number, 8 apart from the text on
// its first baseline and indented 18 a level, or a quote's rounded bar as tall as the text, 10 apart from
// it, the text in the secondary colour. Made by the block of prose that holds it, with no QML of its own.
class MarkdownMarkedRow : public QQuickItem {
    Q_OBJECT

public:
    enum class Mark { Dot, Number, Bar };

    // The row's text is laid out once, when `complete` is called: give it its properties and the row its
    // width before.
    MarkdownMarkedRow(Mark mark, QQuickItem *parent);

    MarkdownText *text() const { return m_text; }
    void setIndent(int indent);
    // A numbered item's label, "12." for 12. The sans face's figures are tabular (every digit as wide as the
    // others), and without kerning nothing narrows them, so labels of one length line up.
    void setNumberLabel(const QString &label);
    void complete();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void layOut();
    void showMarkFont();
    void showColors();

    const Mark m_mark;
    int m_indent = 0;
    MarkdownText *m_text;
    QQuickRectangle *m_shape = nullptr; // the dot or the bar
    QQuickText *m_number = nullptr;
};
