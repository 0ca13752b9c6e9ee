#pragma once

#include <QString>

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

} // namespace MarkdownSamples
