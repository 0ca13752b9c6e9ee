/*
 * Builds markdown text for benchmarks in two ways. The fixed-size samples repeat one constant
 * piece and cut it to an exact length, so they hold no randomness. The varied reply seeds a
 * private generator from its index and assembles the text from small lambdas: words make phrases,
 * phrases make sentences, and sentences fill paragraphs, lists, quotes and tables. These lambdas
 * share that one generator by reference, so each draw moves the state for the draws after it, and
 * adding or removing one changes the rest of the reply.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <random>

// Mixed reply prose and code of a given size, as models write them.
namespace MarkdownSamples {

inline QString prose(qsizetype size)
{
    static const QString piece = QStringLiteral(
        "## A heading for the section\n\n"
        "Some **bold** words, some *emphasis*, a `code span` and a [link](https://example.com/page).\n"
        "- a bullet with ~~struck~~ text\n  - a nested bullet\n1. first item\n2. second item\n"
        "> a quoted line of text\n\n| Name | Size | Kind |\n|:--|--:|:-:|\n| one | 1 | a |\n| two | 22 | b |\n\n---\n\n");
    QString text;
    // Overshoots by up to one piece, then the cut below makes the length exact, so the text may
    // stop in the middle of a construct. A size of 0 skips the loop and gives an empty string.
    while (text.size() < size)
        text += piece;
    return text.left(size);
}

inline QString code(qsizetype size)
{
    static const QString piece = QStringLiteral(
        "def fetch(items, limit=10):\n    \"\"\"Return the first items.\"\"\"\n    result = []  # collected\n"
        "    for index, item in enumerate(items):\n        if index >= limit:\n            break\n"
        "        result.append({'name': item, \"size\": 0x1F + 3.14})\n    return result\n\n");
    QString text;
    while (text.size() < size)
        text += piece;
    return text.left(size);
}

// A reply of the long chat: about 1.5 KB of prose, a code block of 500 characters and a closing line.
inline QString reply()
{
    return prose(1500) + "\n```python\n" + code(500) + "```\n\nThat is all.";
}

// The `index`-th of many different replies, as models write them: long prose, tables, code, or a mix of
// them, each with its own words, lengths and shapes; no two indexes give the same text.
inline QString variedReply(int index)
{
    static const QStringList words{
        "request", "buffer", "the", "cache", "of", "a", "thread", "returns", "value", "and", "list", "to",
        "server", "file", "when", "each", "model", "is", "token", "stream", "with", "order", "key", "map",
        "error", "path", "read", "write", "index", "from", "line", "table", "query", "row", "column", "type",
        "function", "memory", "time", "in", "for", "by", "queue", "lock", "state", "event", "result", "size"};
    // Seeded from the index alone, so a build gives the same reply for the same index on each run:
    // index 0 seeds 17, index 1 seeds 7936. The unsigned arithmetic wraps on large indexes instead
    // of overflowing.
    std::minstd_rand random(unsigned(index) * 7919u + 17u);
    // Both ends are included: between(4, 9) takes a remainder of 0 to 5 and adds 4. `high` must
    // not be below `low`, or the modulus could become zero.
    const auto between = [&](int low, int high) { return low + int(random() % unsigned(high - low + 1)); };
    const auto word = [&] { return words.at(between(0, int(words.size()) - 1)); };
    const auto phrase = [&](int count) {
        QStringList picked;
        for (int i = 0; i < count; ++i)
            picked << word();
        return picked.join(' ');
    };
    // A sentence with, now and then, strong or emphasised words, a code span or a link.
    const auto sentence = [&] {
        QString text = phrase(between(4, 9));
        // Needs a non-empty phrase, which the minimum of four words ensures.
        text[0] = text[0].toUpper();
        // Draws 4 and 5 reach the default, so about a third of the sentences stay plain.
        switch (between(0, 5)) {
        case 0: text += " **" + phrase(2) + "**"; break;
        case 1: text += " *" + phrase(between(1, 3)) + "*"; break;
        case 2: text += " `" + word() + "()`"; break;
        case 3: text += " [" + phrase(2) + "](https://example.com/" + word() + ")"; break;
        default: break;
        }
        return text + " " + phrase(between(3, 8)) + ".";
    };
    const auto paragraph = [&](int sentences) {
        QStringList picked;
        for (int i = 0; i < sentences; ++i)
            picked << sentence();
        return picked.join(' ') + "\n\n";
    };
    const auto heading = [&] { return QString(between(1, 3), '#') + " " + phrase(between(2, 5)) + "\n\n"; };
    const auto list = [&] {
        const bool numbered = between(0, 1) == 1;
        QString text;
        const int items = between(2, 6);
        for (int i = 0; i < items; ++i) {
            // The first item has no item above it to nest under, so it is never indented; later
            // ones are, about one time in four.
            const QString indent = i > 0 && between(0, 3) == 0 ? "  " : "";
            text += indent + (numbered ? QString::number(i + 1) + ". " : "- ") + sentence() + "\n";
        }
        return text + "\n";
    };
    const auto quote = [&] { return "> " + sentence() + "\n\n"; };
    const auto table = [&] {
        const int columns = between(2, 5);
        const int rows = between(2, 8);
        QStringList header, separator;
        // One separator goes with each header cell, because a markdown table is recognised only
        // when the two counts match.
        for (int c = 0; c < columns; ++c) {
            header << phrase(between(1, 2));
            separator << QStringList{":--", "--:", ":-:", "---"}.at(between(0, 3));
        }
        QString text = "| " + header.join(" | ") + " |\n|" + separator.join('|') + "|\n";
        for (int r = 0; r < rows; ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << (between(0, 2) == 0 ? QString::number(between(0, 99999)) : phrase(between(1, 4)));
            text += "| " + cells.join(" | ") + " |\n";
        }
        return text + "\n";
    };
    const auto codeBlock = [&] {
        static const QStringList languages{"python", "cpp", "javascript", "bash", "rust", ""};
        QString text = "```" + languages.at(between(0, int(languages.size()) - 1)) + "\n";
        const int lines = between(6, 36);
        int depth = 0;
        for (int i = 0; i < lines; ++i) {
            text += QString(depth * 4, ' ') + word() + "_" + word() + " = " + word() + "(" + word() + ", "
                    + QString::number(between(0, 999)) + ")" + (between(0, 4) == 0 ? "  # " + phrase(3) : "") + "\n";
            // Indentation drifts by at most one level a line and stays within 0 to 3, so 0 to 12
            // spaces.
            depth = qBound(0, depth + between(-1, 1), 3);
        }
        return text + "```\n\n";
    };

    QString text;
    // Consecutive indexes cycle through the four shapes, so 250 replies from index 0 give 63, 63,
    // 62 and 62 of them.
    switch (index % 4) {
    case 0: // long prose
        text += paragraph(between(2, 4));
        // The count is drawn once, in the initialiser; drawn in the condition, it would change on
        // every pass.
        for (int section = between(2, 4); section > 0; --section) {
            text += heading() + paragraph(between(2, 5));
            text += between(0, 1) == 0 ? list() : quote();
        }
        break;
    case 1: // tables
        text += paragraph(1);
        for (int tables = between(1, 3); tables > 0; --tables)
            text += table() + paragraph(between(1, 2));
        break;
    case 2: // code
        text += paragraph(between(1, 2));
        for (int blocks = between(1, 2); blocks > 0; --blocks)
            text += codeBlock() + paragraph(between(1, 3));
        break;
    default: // a mix
        text += heading() + paragraph(between(1, 3)) + list() + codeBlock() + table() + quote() + paragraph(1);
        break;
    }
    // Each shape ends with a blank line, so this sentence stands as a paragraph of its own.
    return text + sentence();
}

} // namespace MarkdownSamples
