#pragma once

#include "views/chat/MarkdownLineParser.h"

#include <QAbstractListModel>
#include <QColor>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rows of one run of reply prose: one row per parsed line, identified by position. When the text grows
// (a streamed reply), only the rows from the last line or two on are parsed again, and only rows whose line
// changed are reported changed; earlier rows, their delegates and selections are left alone. Each row's
// inline markdown is rendered once per text of that row.
class MarkdownBlockModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY linkColorChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "heading", "paragraph", "bullet", "numbered", "quote", "table", "rule", "spacer"
        RichTextRole,                // the row's text with its inline markdown, as escaped rich text
        LevelRole,
        IndentRole,
        NumberRole,
        ColumnCountRole,
        TableCellsRole, // grid items in order: {divider, strong} or {html, alignment, header}
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor linkColor() const { return m_linkColor; }
    void setLinkColor(const QColor &color);

signals:
    void textChanged();
    void linkColorChanged();

private:
    struct Row {
        MarkdownLine line;
        QString richText;
        QVariantList tableCells;
    };

    Row makeRow(const MarkdownLine &line) const;
    QString richText(const QString &markdown) const;

    QString m_text;
    QColor m_linkColor = Qt::blue;
    MarkdownStreamParser m_parser;
    QList<Row> m_rows;
};
