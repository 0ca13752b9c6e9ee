#pragma once

#include <QUrl>
#include <functional>

// Where the live preview's web view may go: pages of its own folder load; a link the user follows to a web
// or mail address opens in the user's browser; frames may also show web pages; everything else (files,
// other schemes, scripts steering the page away) loads nowhere.
namespace PreviewNavigation {

enum class Decision { load, refuse, openOutside };

// `isServed` tells whether an address is a page of the preview's own folder.
Decision decide(const QUrl &url, bool isMainFrame, bool linkClicked, const std::function<bool(const QUrl &)> &isServed);

} // namespace PreviewNavigation
