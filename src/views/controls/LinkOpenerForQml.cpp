/*
 * Passes a link from QML to LinkOpener::open and returns its answer.
 */
#include "views/controls/LinkOpenerForQml.h"

#include "platform/LinkOpener.h"

bool LinkOpenerForQml::open(const QString &link) const
{
    return LinkOpener::open(link);
}
