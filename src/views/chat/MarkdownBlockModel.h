#pragma once

#include "views/chat/InlineMarkdown.h"
#include "views/chat/MarkdownLineParser.h"
#include "views/chat/PositionalRowsModel.h"
#include "views/controls/ThemePalette.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The rows of one run of reply prose: one row per parsed line, identified by position. When the text grows
// (a streamed reply), only the rows from the last line or two on are parsed again, and only rows whose line
// changed are reported changed; earlier rows, their delegates and selections are left alone. Each row's
// inline markdown is rendered once per text of that row: as rich text, and also in a plain text item's
// lighter markup where that draws it alike; a table is one rich text, its whole grid.
//
// A line longer than `pieceLength` characters is shown as several rows, the first of the line's kind and
// the others paragraphs, each read on its own: a line that grows while it streams then costs the reading
// of its last piece, not of the whole line, and no row lays out more text than a piece.
class MarkdownBlockModel : public PositionalRowsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The colours of links and of a table's header and dividers; the dark palette when none is given.
    Q_PROPERTY(ThemePalette *palette READ palette WRITE setPalette NOTIFY paletteChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "heading", "paragraph", "bullet", "numbered", "quote", "table", "rule", "spacer"
        RichTextRole,                // the row's text with its inline markdown, or a table's grid, as escaped rich text
        LevelRole,
        IndentRole,
        NumberLabelRole,             // a numbered item's label, "12." for 12, at any 64-bit number
        StyledTextRole,              // the row's text in a plain text item's lighter markup; empty where only rich text draws it alike
        PlainTextRole,               // what the row's text says, without its looks
        LinksRole,                   // the links of the row's text, a QList<InlineMarkdown::Link>
    };
    Q_ENUM(Role)

    using PositionalRowsModel::PositionalRowsModel;

    static constexpr qsizetype pieceLength = 4096;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    ThemePalette *palette() const { return m_palette; }
    void setPalette(ThemePalette *palette);

signals:
    void textChanged();
    void paletteChanged();

private:
    struct Row {
        MarkdownLine line; // a piece of a long line holds the piece's text
        QString richText;
        QString styledText;
        QString plainText;
        QList<InlineMarkdown::Link> links;
        qsizetype lineIndex = 0;
        qsizetype pieceStart = 0; // where the piece begins in its line's text
    };

    const ThemeColors &colors() const;
    // Brings the rows from `first` on in line with the lines from `firstLine` on.
    void updateRows(qsizetype first, qsizetype firstLine);
    Row makeRow(const MarkdownLine &line, qsizetype lineIndex, qsizetype pieceStart) const;
    QString richText(const QList<InlineMarkdown::Run> &runs) const;

    QString m_text;
    QPointer<ThemePalette> m_palette;
    MarkdownStreamParser m_parser;
    QList<Row> m_rows;
};
