/*
 * Makes a file name of a chat's title by reducing it to one path component, cutting that to a byte
 * limit and adding the extension.
 */
#include "core/ExportFileName.h"

#include "core/Graphemes.h"

namespace ExportFileName {

namespace {

QString singleComponent(const QString &title)
{
    QString stem;
    stem.reserve(title.size());
    for (const QChar c : title) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            stem.append(QLatin1Char('-'));
        else if (c.category() != QChar::Other_Control)
            stem.append(c);
    }
    // Leading dots go because they would hide the file on Unix systems.
    qsizetype start = 0;
    while (start < stem.size() && (stem.at(start) == QLatin1Char('.') || stem.at(start).isSpace()))
        ++start;
    return stem.mid(start).trimmed();
}

// The longest run of whole characters from the start that fits `maxBytes` in UTF-8.
QString cutToBytes(const QString &text, qsizetype maxBytes)
{
    if (text.toUtf8().size() <= maxBytes)
        return text;
    qsizetype kept = 0;
    qsizetype bytes = 0;
    // Adds one whole character at a time: with "aé" and a limit of 2, é would bring the total to 3
    // bytes, so "a" stays.
    for (const qsizetype end : Graphemes::ends(text)) {
        bytes += QStringView(text).sliced(kept, end - kept).toUtf8().size();
        if (bytes > maxBytes)
            break;
        kept = end;
    }
    return text.left(kept);
}

} // namespace

QString suggested(const QString &title, const QString &extension)
{
    // The cut can leave a space at the end, hence the second trim.
    QString stem = cutToBytes(singleComponent(title), maxStemBytes).trimmed();
    if (stem.isEmpty())
        stem = QStringLiteral("chat");
    return stem + QLatin1Char('.') + extension;
}

} // namespace ExportFileName
