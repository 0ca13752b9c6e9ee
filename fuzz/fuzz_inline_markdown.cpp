// Feeds arbitrary lines to the inline markdown step, checking what holds for any input: no crash or hang,
// no empty run, neighbouring runs that differ in look, rich text in which every character of the line
// arrives escaped (no tag of the line's own, never a picture), and a reading whose time grows with the
// line's length alone: the line repeated to 32 times the length takes no more than about 32 times as long,
// whatever its characters (a step that looked at the rest of the line at every "<" took a thousand times).

#include "views/chat/InlineMarkdown.h"
#include "FuzzPromise.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>

namespace {

QString repeatedTo(const QString &piece, qsizetype size)
{
    QString line;
    while (line.size() < size)
        line += piece;
    return line;
}

// The processor time this thread spends reading the line: time it waits for the processor does not count.
double secondsToParse(const QString &line)
{
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    volatile qsizetype runs = InlineMarkdown::parse(line).size();
    (void)runs;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
}

// The fastest of two readings, after one that warms what is made once (a busy machine slows any one down).
double fastestReading(const QString &line)
{
    InlineMarkdown::parse(line);
    return std::min(secondsToParse(line), secondsToParse(line));
}

// Inputs of at least a kilobyte are measured: the first few (the seeds, a kilobyte of each kind of markup,
// are among them) and one in sixteen of the others, which keeps the fuzzing fast.
bool measured(QByteArrayView input)
{
    static int inputsMeasured = 0;
    if (input.size() < 1000 || (inputsMeasured >= 32 && qHash(input) % 16 != 0))
        return false;
    ++inputsMeasured;
    return true;
}

void requireLinearTime(QByteArrayView input, const QString &line)
{
    if (!measured(input))
        return;
    const QString shorter = repeatedTo(line, 2 * 1024);
    const QString longer = repeatedTo(line, 32 * shorter.size());
    // Thirty-two times the length may take thirty-two times as long, eight times that for caches and the
    // allocator: the longer line's working memory comes fresh from the system, each page of it a fault that
    // costs as much as reading tens of characters on a loaded virtual machine, while the shorter line's is
    // reused. A step that is quadratic in the line takes a thousand times, or runs past the time-out.
    const double shorterSeconds = fastestReading(shorter);
    const double longerSeconds = fastestReading(longer);
    require(longerSeconds <= 256 * shorterSeconds, "reading a longer line took more than linear time");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    requireLinearTime(QByteArrayView(data, qsizetype(size)), line);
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
