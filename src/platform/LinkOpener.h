#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens addresses that come from model text in the user's browser or mail program: only http and https
// addresses with a host, and mailto addresses. Anything else (files, scripts, other schemes) is refused.
namespace LinkOpener {

bool isOpenable(const QUrl &url);

// Returns false, and opens nothing, for an address that is not openable or that the desktop refused.
bool open(const QString &address);

// What hands an openable address to the desktop (the user's browser by default); tests put a recorder in
// its place. Returns the one it replaces.
using DesktopOpener = std::function<bool(const QUrl &url)>;
DesktopOpener setDesktopOpener(DesktopOpener opener);

} // namespace LinkOpener
