#pragma once

#include <QList>
#include <QString>
#include <QStringList>

enum class MarkdownTableAlignment { Leading, Center, Trailing };

// One parsed line of reply prose. Which fields hold a value depends on the kind: `level` for headings,
// `indent` (0 to 3) for bullets and numbered items, `number` for numbered items, `text` for every kind
// but tables, rules and spacers, `headers`, `alignments` and `rows` for tables.
struct MarkdownLine {
    enum class Kind { Heading, Paragraph, Bullet, Numbered, Quote, Table, Rule, Spacer };

    Kind kind = Kind::Paragraph;
    qint64 level = 0;
    qint64 indent = 0;
    qint64 number = 0;
    QString text;
    QStringList headers;
    QList<MarkdownTableAlignment> alignments;
    QList<QStringList> rows;

    bool operator==(const MarkdownLine &) const = default;

    static MarkdownLine heading(qint64 level, QString text) { return make(Kind::Heading, std::move(text), level); }
    static MarkdownLine paragraph(QString text) { return make(Kind::Paragraph, std::move(text)); }
    static MarkdownLine bullet(qint64 indent, QString text) { return make(Kind::Bullet, std::move(text), 0, indent); }
    static MarkdownLine numbered(qint64 indent, qint64 number, QString text)
    {
        return make(Kind::Numbered, std::move(text), 0, indent, number);
    }
    static MarkdownLine quote(QString text) { return make(Kind::Quote, std::move(text)); }
    static MarkdownLine table(QStringList headers, QList<MarkdownTableAlignment> alignments, QList<QStringList> rows)
    {
        MarkdownLine line = make(Kind::Table);
        line.headers = std::move(headers);
        line.alignments = std::move(alignments);
        line.rows = std::move(rows);
        return line;
    }
    static MarkdownLine rule() { return make(Kind::Rule); }
    static MarkdownLine spacer() { return make(Kind::Spacer); }

private:
    static MarkdownLine make(Kind kind, QString text = {}, qint64 level = 0, qint64 indent = 0, qint64 number = 0)
    {
        MarkdownLine line;
        line.kind = kind;
        line.level = level;
        line.indent = indent;
        line.number = number;
        line.text = std::move(text);
        return line;
    }
};
