/*
 * Puts a small tide-table project into the shared chat view model, either half written with
 * console output or finished for the live preview. Both seeds use the same three site files, and
 * the unfinished one adds a Python program that breaks off in the middle of a call. The seeds only
 * set state and return, whereas the preview wait keeps events running until the page reports
 * itself loaded or the time is up.
 */
#include "WorkspaceScenes.h"

#include "app/ChatViewModel.h"
#include "workspace/WorkspaceRunner.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

namespace {

// Files count as complete unless the caller says otherwise; only the Python program passes false.
WorkspaceFile file(const QString &path, const QString &language, const QString &content, bool complete = true)
{
    return {path, language, content, complete};
}

// The style sheet and script links must match the paths the seeds give those files, and the ids
// next and tides are the ones the script looks up.
const QString page = QStringLiteral(
    "<!doctype html>\n<html lang=\"en\">\n<head>\n  <meta charset=\"utf-8\">\n  <title>Tide tables</title>\n"
    "  <link rel=\"stylesheet\" href=\"css/style.css\">\n</head>\n<body>\n  <main>\n    <h1>Tide tables</h1>\n"
    "    <p id=\"next\">Loading the next high tide…</p>\n    <ul id=\"tides\"></ul>\n  </main>\n"
    "  <script src=\"js/app.js\"></script>\n</body>\n</html>");

const QString style = QStringLiteral(
    "body {\n  margin: 0;\n  font-family: system-ui, sans-serif;\n  background: #f4f7fb;\n  color: #1d2733;\n}\n\n"
    "main {\n  max-width: 34rem;\n  margin: 3rem auto;\n  padding: 0 1.5rem;\n}\n\nh1 {\n  font-size: 2rem;\n"
    "  color: #1f5f99;\n}\n\nli {\n  padding: 0.4rem 0;\n  border-bottom: 1px solid #d8e1eb;\n}");

// The script replaces the loading text in the page, so a picture shows whether it ran: the
// greatest height is 4.1, which gives "Next high tide at 16:40".
const QString script = QStringLiteral(
    "const tides = [\n  { time: '04:12', height: 3.8 },\n  { time: '10:31', height: 0.6 },\n"
    "  { time: '16:40', height: 4.1 },\n  { time: '22:55', height: 0.4 },\n];\n\n"
    "const list = document.getElementById('tides');\nfor (const tide of tides) {\n"
    "  const item = document.createElement('li');\n  item.textContent = `${tide.time} — ${tide.height} m`;\n"
    "  list.appendChild(item);\n}\n\nconst highest = tides.reduce((a, b) => (b.height > a.height ? b : a));\n"
    "document.getElementById('next').textContent = `Next high tide at ${highest.time}`;");

const QString program = QStringLiteral(
    "import json\nfrom datetime import datetime, timedelta\n\n\n"
    "def next_tides(start, period_hours=12.42, count=4):\n    \"\"\"Rough times of the next high tides.\"\"\"\n"
    "    times = []\n    for n in range(count):\n        times.append(start + timedelta(hours=period_hours * n))\n"
    "    return times\n\n\nif __name__ == \"__main__\":\n    start = datetime(2026, 12, 14, 4, 12)\n"
    "    for when in next_tides(start):\n        print(when.strftime(\"%a %H:%M\"))\n"
    "    # Save them for the site\n    with open(\"tides.json\", \"w\") as out:\n        json.dump(");

// Returns the first item with this object name found in a Qt Quick window, skipping other windows,
// or null when there is none.
QQuickItem *findItem(const QString &name)
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window)) {
            if (auto *item = quick->contentItem()->findChild<QQuickItem *>(name))
                return item;
        }
    }
    return nullptr;
}

} // namespace

void WorkspaceScenes::seedProjectBeingWritten()
{
    ChatViewModel &chat = ChatViewModel::shared();
    chat.setWorkspaceFiles({file("index.html", "html", page), file("css/style.css", "css", style),
                            file("js/app.js", "javascript", script), file("tools/tides.py", "python", program, false)});
    // Selects the unfinished file; the path has to be spelled as in the list above.
    chat.setSelectedWorkspacePath(QStringLiteral("tools/tides.py"));
    chat.setIsGenerating(true);

    using Kind = WorkspaceRunner::ChunkKind;
    WorkspaceRunner &runner = WorkspaceRunner::shared();
    runner.appendRaw(Kind::command, "$ python3 tools/tides.py\n");
    // These are the times the program computes: 04:12 on Monday 14 December 2026 plus steps of
    // 12.42 hours, so the second is 12 h 25 min later, at 16:37.
    runner.appendRaw(Kind::standardOutput, "Mon 04:12\nMon 16:37\nTue 05:02\nTue 17:27\n");
    runner.appendRaw(Kind::standardError, "Traceback (most recent call last):\n  File \"tools/tides.py\", line 19\n"
                                          "    json.dump(\n             ^\nSyntaxError: '(' was never closed\n");
    runner.appendRaw(Kind::status, "\n● Exited with code 1.\n");
}

void WorkspaceScenes::seedSite()
{
    ChatViewModel &chat = ChatViewModel::shared();
    chat.setWorkspaceFiles({file("index.html", "html", page), file("css/style.css", "css", style),
                            file("js/app.js", "javascript", script)});
    chat.setSelectedWorkspacePath(QStringLiteral("index.html"));
}

void WorkspaceScenes::waitForPreviewPage()
{
    const QDeadlineTimer deadline(15000);
    // The item is looked up again on every round, so it may appear after the wait has begun. Full
    // progress alone is not enough; loading must have ended too. After 15 seconds the function
    // returns just as it does on success, without telling the caller.
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const QQuickItem *web = findItem(QStringLiteral("previewWebView"));
        if (web && web->property("loadProgress").toInt() == 100 && !web->property("loading").toBool())
            return;
    }
}
