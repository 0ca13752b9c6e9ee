// Feeds arbitrary lines to the inline markdown step, checking what holds for any input: no crash or hang,
// no empty run, neighbouring runs that differ in look, and rich text in which every character of the line
// arrives escaped (no tag of the line's own, never a picture).

#include "views/chat/InlineMarkdown.h"
#include "FuzzPromise.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<InlineMarkdown::Run> runs = InlineMarkdown::parse(line);
    for (qsizetype i = 0; i < runs.size(); ++i) {
        require(!runs.at(i).text.isEmpty(), "empty run");
        if (i > 0)
            require(runs.at(i).styles != runs.at(i - 1).styles || runs.at(i).link != runs.at(i - 1).link,
                    "neighbouring runs look the same");
    }
    const QString html = InlineMarkdown::toRichText(runs, {"#123456", "Mono"});
    require(!html.contains(QLatin1String("<img"), Qt::CaseInsensitive), "a picture in the rich text");
    // Outside our own tags no "<" appears: everything from the line is escaped.
    qsizetype tags = 0;
    for (const char *tag : {"<span", "</span>", "<a ", "</a>", "<b>", "</b>", "<i>", "</i>", "<s>", "</s>"})
        tags += html.count(QLatin1String(tag));
    require(html.count(u'<') == tags, "unescaped text in the rich text");
    return 0;
}
