/*
 * Judges a name by its text alone, without looking at the disk.
 */
#include "providers/FileNames.h"

namespace FileNames {

bool isSingleComponent(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace FileNames
