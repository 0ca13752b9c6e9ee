import QtWebEngine

// The web profile of the live preview: kept in memory only, so nothing a preview page stores (cookies,
// caches, storage) outlives the application or mixes with other web content. Made once, by WebProfiles.
WebEngineProfile {
    offTheRecord: true
}
