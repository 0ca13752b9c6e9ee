import QtWebEngine

// The web profile of one workspace's live preview: kept in memory only, so nothing a preview page stores
// (cookies, caches, storage, service workers) outlives the application or mixes with other web content,
// another chat's pages included. Made once per workspace, by WebProfiles.
WebEngineProfile {
    offTheRecord: true
}
