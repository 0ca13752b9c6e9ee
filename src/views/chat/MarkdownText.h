#pragma once

#include "views/chat/InlineMarkdown.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickItem>
#include <optional>
#include <QtQml/qqmlregistration.h>

class MarkdownLink;
class QQuickText;
class QQuickTextEdit;

// The text of one row of reply prose. A plain text item draws it, in its lighter markup where the row has
// one (it costs a fraction of rich text to make); while the pointer is over the row, or a selection is
// kept in it, the selectable text, drawn alike, takes its place. Links open through the one opener, which
// takes only http, https and mailto; each is also a stop of the Tab order and a link for screen readers,
// and while one has the keys the selectable text shows, to place its focus ring on the link's words.
//
// A chat makes hundreds of these as it is scrolled, so the row is kept light: it makes its plain text
// without the QML engine, is told of the pointer by the block that holds it, and makes the selectable text
// only while it is shown.
class MarkdownText : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The row's rendered inline text, and the same in the lighter markup (empty where only rich text draws
    // it alike).
    Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY htmlChanged)
    Q_PROPERTY(QString styledHtml READ styledHtml WRITE setStyledHtml NOTIFY styledHtmlChanged)
    // What the row says, as screen readers read it.
    Q_PROPERTY(QString plainText READ plainText WRITE setPlainText NOTIFY plainTextChanged)
    // Extra room between wrapped lines, as the selectable text puts it below every line.
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)
    // Body text in the prose face and the theme's primary colour, until a row sets its own.
    Q_PROPERTY(QFont font READ font WRITE setFont RESET resetFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY colorChanged)
    Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding NOTIFY paddingsChanged)
    // The last line's share of the spacing, given back, until a row sets its own.
    Q_PROPERTY(qreal bottomPadding READ bottomPadding WRITE setBottomPadding RESET resetBottomPadding NOTIFY paddingsChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY lineCountChanged)

public:
    explicit MarkdownText(QQuickItem *parent = nullptr);

    QString html() const { return m_html; }
    void setHtml(const QString &html);
    QString styledHtml() const { return m_styledHtml; }
    void setStyledHtml(const QString &styledHtml);
    QString plainText() const { return m_plainText; }
    void setPlainText(const QString &plainText);
    // The links of what the row says (`plainText`).
    void setLinks(const QList<InlineMarkdown::Link> &links);
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal lineSpacing);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    void resetFont();
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void resetColor();
    qreal topPadding() const { return m_topPadding; }
    void setTopPadding(qreal padding);
    qreal bottomPadding() const { return m_bottomPadding.value_or(-m_lineSpacing); }
    void setBottomPadding(qreal padding);
    void resetBottomPadding();
    int lineCount() const;
    // Whether the pointer is over the row, as the block of rows that holds it tells.
    void setPointerOver(bool over);

signals:
    void htmlChanged();
    void styledHtmlChanged();
    void plainTextChanged();
    void lineSpacingChanged();
    void fontChanged();
    void colorChanged();
    void paddingsChanged();
    void lineCountChanged();
    // A link in the row was clicked.
    void linkActivated(const QString &link);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    bool styled() const { return !m_styledHtml.isEmpty(); }
    void showText();
    void showPaddings();
    void showFont();
    void showColors();
    void nameForScreenReaders();
    // The selectable text while the pointer is over the row or it keeps a selection or the keys; none else.
    void updateSelectable();
    void makeSelectable();
    void keepSelectable();
    void dropSelectable();
    void setOnSelectable(const char *property, const QVariant &value);
    // Puts `link` over its words as the selectable text lays them out: their part on its first line.
    void placeLink(MarkdownLink *link);

    QString m_html;
    QString m_styledHtml;
    QString m_plainText;
    qreal m_lineSpacing = 0;
    QFont m_font;
    bool m_fontSet = false;
    QColor m_color;
    bool m_colorSet = false;
    qreal m_topPadding = 0;
    std::optional<qreal> m_bottomPadding;

    QQuickText *m_shown = nullptr;
    bool m_pointerOver = false;
    QPointer<QQuickTextEdit> m_selectable;
    // The selectable text holds a selection, or it or a link has the keyboard focus, and stays while it does.
    bool m_keptBySelection = false;
    QList<MarkdownLink *> m_links;
};
