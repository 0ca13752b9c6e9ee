import QtQuick
import QtQuick.Layouts
import QtWebEngine
import Ovri

// Preview mode: a toolbar with the page's path and a reload button over the site, served from the
// preview's own folder on a white page. The page loads again each time the preview is written; its script
// errors, and those of its frames, go to the chat.
ColumnLayout {
    id: preview

    required property WorkspacePanelModel workspace

    objectName: "livePreview"
    spacing: 0

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: toolbar.implicitHeight + 12
        color: Theme.colors.backgroundCodeHeader

        RowLayout {
            id: toolbar
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 6
            anchors.bottomMargin: 6
            spacing: 8

            SymbolIcon {
                symbol: "globe"
                size: 11
                color: Theme.colors.textTertiary
            }

            OvriText {
                objectName: "previewPath"
                Layout.fillWidth: true
                text: preview.workspace.htmlEntryPath
                font: AppFont.systemMono(11)
                color: Theme.colors.textSecondary
            }

            PanelIconButton {
                objectName: "reloadPreviewButton"
                symbol: "arrow.clockwise"
                toolTip: "Reload preview"
                onClicked: preview.workspace.reloadPreview()
            }
        }
    }

    SeparatorLine { Layout.fillWidth: true }

    // A chat's pages are shown by a view of their own, made again when the preview shows another chat's
    // files: the page of the chat left never runs on beside them.
    Repeater {
        model: [preview.workspace.previewKey]

        WebEngineView {
            id: web

            required property string modelData // the workspace whose profile the view has

            objectName: "previewWebView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            profile: WebProfiles.preview(web.modelData)
            backgroundColor: "white"
            settings.localContentCanAccessFileUrls: false
            settings.localContentCanAccessRemoteUrls: false
            settings.javascriptCanOpenWindows: false

            // Shows the page the preview was last written with, again even when its address is unchanged.
            function showWrittenPage() {
                const page = preview.workspace.previewUrl
                if (page.toString() === "")
                    return
                if (web.url.toString() === page.toString())
                    web.reload()
                else
                    web.url = page
            }

            Component.onCompleted: {
                const script = WebEngine.script()
                script.name = "previewErrors"
                script.sourceCode = preview.workspace.errorCaptureScript
                script.injectionPoint = WebEngineScript.DocumentCreation
                script.worldId = WebEngineScript.MainWorld
                script.runsOnSubFrames = true
                web.userScripts.insert(script)
                showWrittenPage()
            }

            Connections {
                target: preview.workspace
                function onPreviewChanged() { web.showWrittenPage() }
            }

            onJavaScriptConsoleMessage: function (level, message) {
                preview.workspace.takeConsoleMessage(message)
            }
            onNavigationRequested: function (request) {
                const linkClicked = request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation
                const decision = preview.workspace.navigation(request.url, request.isMainFrame, linkClicked)
                if (decision === WorkspacePanelModel.Load)
                    return
                request.reject()
                if (decision === WorkspacePanelModel.OpenOutside)
                    preview.workspace.openOutside(request.url)
            }
            onNewWindowRequested: function (request) {
                preview.workspace.openOutside(request.requestedUrl)
            }
        }
    }
}
