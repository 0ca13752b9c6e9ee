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

// The runs in the lighter markup of a plain text item (bold, italic, struck text and links, whose colour the
// item gives), or an empty string where that markup would draw them otherwise than the rich text does: a
// code span (it has no other family), white space other than single spaces between words (it joins runs of
// white space and drops them at the ends), or a link address it would not read back as written.
QString toStyledText(const QList<Run> &runs);

// What the runs say, without their looks.
QString toPlainText(const QList<Run> &runs);

// A link as the runs say it: its words, where they start in what the runs say, and its address.
struct Link {
    QString text;
    qsizetype start = 0;
    QString address;

    bool operator==(const Link &) const = default;
};

// The runs' links in order; neighbouring runs of one address (a link's words in several looks) are one link.
QList<Link> links(const QList<Run> &runs);

} // namespace InlineMarkdown
