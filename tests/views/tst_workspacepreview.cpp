#include "OpenedUrls.h"
#include "QmlViewHarness.h"
#include "app/ChatStoreFixture.h"
#include "support/PrivateTempDir.h"
#include "support/TestMain.h"
#include "views/workspace/WorkspacePanelModel.h"
#include "workspace/WorkspaceRunner.h"

#include <QDesktopServices>
#include <QFile>
#include <QQuickItem>
#include <QTest>

namespace {
WorkspaceFile previewFile(const QString &path, const QString &content)
{
    return {path, std::nullopt, content, true};
}

// A site whose script, page and frame fail in the three ways the preview reports, and which tries to read
// files that are not its own.
QList<WorkspaceFile> failingSite()
{
    return {
        previewFile("index.html", "<!doctype html><html><head><script src=\"js/app.js\"></script></head><body>\n"
                           "<a id=\"away\" href=\"https://example.com/docs\">docs</a>\n"
                           "<iframe src=\"frame.html\"></iframe>\n"
                           "<script>\n"
                           "Promise.reject(new Error('nobody caught me'));\n"
                           "async function probe() {\n"
                           "  const asset = await (await fetch('data/info.txt')).text();\n"
                           "  let file = 'read';\n"
                           "  try { await (await fetch('file:///etc/hostname')).text(); } catch (e) { file = 'refused'; }\n"
                           "  let outside = 'read';\n"
                           "  try { outside = (await fetch('../../secret.txt')).ok ? 'read' : 'refused'; }\n"
                           "  catch (e) { outside = 'refused'; }\n"
                           "  document.title = [asset.trim(), file, outside].join('|');\n"
                           "}\n"
                           "probe();\n"
                           "</script></body></html>\n"),
        previewFile("js/app.js", "throw new Error('boom in app');\n"),
        previewFile("frame.html", "<!doctype html><script>\nnull.x;\n</script>\n"),
        previewFile("data/info.txt", "tide\n"),
    };
}

} // namespace

// The live preview on the real web engine: the site's errors, from the page and its frames, reach the chat
// once each; relative assets load; files outside the preview's folder and file addresses give nothing.
class WorkspacePreviewTest : public QObject {
    Q_OBJECT
    PrivateTempDir temp;
    QmlViewHarness view;

private slots:
    void errorsReachTheChatAndOnlyTheSitesFilesAreRead()
    {
        ChatStoreFixture f;
        f.vm().setWorkspaceFiles(failingSite());
        QVERIFY(view.show("CodeWorkspacePanel { required property var model; chat: model }",
                          {{"model", QVariant::fromValue(&f.vm())}}, {440, 760}));
        view.click("runButton"); // a site runs in the preview
        QQuickItem *web = nullptr;
        QTRY_VERIFY((web = view.item("previewWebView")));
        QTRY_COMPARE_WITH_TIMEOUT(web->property("title").toString(), "tide|refused|refused", 60000);

        const auto errorsStartingWith = [&](const QString &start) {
            const QStringList errors = f.vm().pendingPreviewErrors();
            return std::count_if(errors.cbegin(), errors.cend(), [&](const QString &e) { return e.startsWith(start); });
        };
        QTRY_COMPARE_WITH_TIMEOUT(errorsStartingWith("Uncaught Error: boom in app @ app.js:1"), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(errorsStartingWith("Unhandled promise rejection: Error: nobody caught me"), 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(f.vm().pendingPreviewErrors().cbegin(), f.vm().pendingPreviewErrors().cend(),
                                             [](const QString &e) { return e.contains("null") && e.endsWith("@ frame.html:2"); }),
                                 30000);
        QCOMPARE(f.vm().pendingPreviewErrors().size(), 3);

        // Loading the page again reports the same errors again; each is kept and logged once.
        QMetaObject::invokeMethod(web, "runJavaScript", Q_ARG(QString, "document.title = 'reloading'"));
        QTRY_COMPARE_WITH_TIMEOUT(web->property("title").toString(), "reloading", 30000);
        view.click("reloadPreviewButton");
        QTRY_COMPARE_WITH_TIMEOUT(web->property("title").toString(), "tide|refused|refused", 60000);
        QCOMPARE(f.vm().pendingPreviewErrors().size(), 3);
        QString console;
        for (const WorkspaceRunner::ConsoleChunk &chunk : WorkspaceRunner::shared().chunks())
            console += chunk.text;
        QCOMPARE(console.count("preview error: "), 3);

        // A link to another site opens in the browser; the preview stays on its page.
        OpenedUrls opened;
        QDesktopServices::setUrlHandler("https", &opened, "open");
        const QUrl page = web->property("url").toUrl();
        QMetaObject::invokeMethod(web, "runJavaScript", Q_ARG(QString, "document.getElementById('away').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(opened.urls, QList<QUrl>{QUrl("https://example.com/docs")}, 30000);
        QCOMPARE(web->property("url").toUrl(), page);
        QDesktopServices::unsetUrlHandler("https");
        WorkspaceRunner::shared().clear();
    }

    // The preview is loaded by its address: it shows again, on the panel's own workspace, after the code
    // took its place and after the files were gone for a while.
    void thePreviewComesBackAfterTheCodeAndAfterTheFiles()
    {
        ChatStoreFixture f;
        const QList<WorkspaceFile> site{previewFile("index.html", "<!doctype html><title>tide</title><p>tide</p>\n")};
        f.vm().setWorkspaceFiles(site);
        QQuickItem *panel = view.show("CodeWorkspacePanel { required property var model; chat: model }",
                                      {{"model", QVariant::fromValue(&f.vm())}}, {440, 760});
        QVERIFY(panel);
        auto *workspace = panel->property("workspace").value<WorkspacePanelModel *>();
        QVERIFY(workspace);
        const auto showsPreviewOf = [&](const char *title) {
            QQuickItem *preview = view.item("livePreview");
            QQuickItem *web = view.item("previewWebView");
            return preview && web && preview->property("workspace").value<WorkspacePanelModel *>() == workspace
                   && web->property("title").toString() == title;
        };

        workspace->showMode(WorkspacePanelModel::Mode::Preview);
        QTRY_VERIFY_WITH_TIMEOUT(showsPreviewOf("tide"), 60000);
        workspace->showMode(WorkspacePanelModel::Mode::Code);
        QTRY_VERIFY(!view.item("livePreview") && view.item("fileExplorer"));
        workspace->showMode(WorkspacePanelModel::Mode::Preview);
        QTRY_VERIFY_WITH_TIMEOUT(showsPreviewOf("tide"), 30000);

        f.vm().setWorkspaceFiles({});
        QTRY_VERIFY(!view.item("livePreview"));
        f.vm().setWorkspaceFiles(site);
        QTRY_VERIFY_WITH_TIMEOUT(showsPreviewOf("tide"), 30000);
    }
};

OVRI_TEST(WorkspacePreviewTest);
#include "tst_workspacepreview.moc"
