import QtQuick
import QtWebEngine
import Ovri

// A "Model Page" window: the web page of one model, opened for its address. Only web pages load; a link
// to another site and any page asking for a new window go to the user's browser. The title follows the
// host of the page shown. Like every window that sets no theme of its own, it keeps the dark palette.
Window {
    id: page

    required property url url

    objectName: "modelPageWindow"
    width: 920
    height: 720
    minimumWidth: 480
    minimumHeight: 360
    visible: true
    title: ModelPagePolicy.title(web.url.toString() === "" ? page.url : web.url)
    color: Theme.dark.backgroundPrimary

    WebEngineView {
        id: web

        objectName: "modelPageWebView"
        anchors.fill: parent
        profile: WebProfiles.modelPages()
        backgroundColor: Theme.dark.backgroundPrimary
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false
        url: ModelPagePolicy.isLoadable(page.url) ? page.url : ""

        onNavigationRequested: function (request) {
            const linkClicked = request.isMainFrame
                && request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation
            const decision = ModelPagePolicy.navigation(web.url, request.url, linkClicked)
            if (decision === ModelPagePolicy.Load)
                return
            request.reject()
            if (decision === ModelPagePolicy.OpenOutside)
                ModelPagePolicy.openOutside(request.url)
        }
        onNewWindowRequested: function (request) {
            ModelPagePolicy.openOutside(request.requestedUrl)
        }
    }
}
