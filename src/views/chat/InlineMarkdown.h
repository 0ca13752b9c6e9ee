#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Inline markdown of one line of reply prose: strong and emphasised text, code spans, links (inline links
// and autolinks) and strikethrough, after the rules of the common markdown dialect with strikethrough.
// White space stays as written, block syntax stays literal text, and nothing refers to anything outside
// the text: an image is shown as its description, raw HTML is literal text.
namespace InlineMarkdown {

enum Style { Plain = 0, Strong = 1, Emphasis = 2, Code = 4, Strikethrough = 8 };

// A stretch of text with one look; `link` is the link's address when the stretch is part of a link.
struct Run {
    QString text;
    int styles = Plain;
    QString link;

    bool operator==(const Run &) const = default;
};

QList<Run> parse(QStringView line);

// How styled runs are drawn: the colour of links and the family of code spans.
struct RichTextStyle {
    QString linkColor;
    QString codeFamily;
};

// The runs as the rich text of a text item: every text and address escaped, spaces kept as written; only
// formatting tags and links, nothing that loads a resource.
QString toRichText(const QList<Run> &runs, const RichTextStyle &style);

} // namespace InlineMarkdown
