import QtWebEngine

// The one web profile every model page window shares: its cookies and cache are kept apart from other web
// content of the application. Made once, by WebProfiles.
WebEngineProfile {
    storageName: "ModelPages"
    offTheRecord: false
}
