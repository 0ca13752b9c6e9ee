#pragma once

#include <QString>
#include <QUrl>

// Opens addresses that come from model text in the user's browser or mail program: only http and https
// addresses with a host, and mailto addresses. Anything else (files, scripts, other schemes) is refused.
namespace LinkOpener {

bool isOpenable(const QUrl &url);

// Returns false, and opens nothing, for an address that is not openable or that the desktop refused.
bool open(const QString &address);

} // namespace LinkOpener
