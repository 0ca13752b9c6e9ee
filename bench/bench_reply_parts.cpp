// What each part of a reply of the long chat costs the frame in which it comes into view: the time from
// making the part, at the chat column's width, to the frame that shows it, drawn by the software renderer
// offscreen. Beside them, the floor's row (the whole message as one markdown text) and a frame with nothing
// new in it (Nothing), which every other figure includes.
#include "QuickBench.h"
#include "MarkdownSamples.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString table = QStringLiteral("| Name | Size | Kind |\n|:--|--:|:-:|\n| one | 1 | a |\n| two | 22 | b |\n");

// One window and engine for all parts, with the texts the parts show as context properties; made once the
// application exists.
struct PartWindow {
    static inline PartWindow *shared = nullptr;
    QQmlEngine engine;
    QQuickWindow window;

    PartWindow()
    {
        shared = this;
        QuickBench::prepare(engine);
        engine.rootContext()->setContextProperty("reply", MarkdownSamples::reply());
        engine.rootContext()->setContextProperty("prose", MarkdownSamples::prose(1500));
        engine.rootContext()->setContextProperty("code", MarkdownSamples::code(500));
        engine.rootContext()->setContextProperty("table", table);
        window.resize(1100, 760);
        window.show();
        QuickBench::waitForFrame(window);
    }
};

void MakePart(benchmark::State &state, const char *qml)
{
    PartWindow &scene = *PartWindow::shared;
    QQmlComponent component(&scene.engine);
    component.setData(QByteArray("import QtQuick\nimport Ovri\n") + qml, QUrl());
    delete component.create(); // types loaded and caches warm before the first timed part
    std::vector<double> madeMs;
    for (auto _ : state) {
        QElapsedTimer sinceMade;
        sinceMade.start();
        std::unique_ptr<QQuickItem> part(qobject_cast<QQuickItem *>(component.create()));
        if (!part) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        part->setParentItem(scene.window.contentItem());
        QuickBench::waitForFrame(scene.window);
        state.SetIterationTime(sinceMade.nsecsElapsed() / 1e9);
        madeMs.push_back(sinceMade.nsecsElapsed() / 1e6);
        part.reset();
        QuickBench::waitForFrame(scene.window);
    }
    std::sort(madeMs.begin(), madeMs.end());
    state.counters["median_ms"] = madeMs.empty() ? 0 : madeMs.at(madeMs.size() / 2);
}

#define PART(name, qml) BENCHMARK_CAPTURE(MakePart, name, qml)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond)

PART(Nothing, "Item { width: 768; height: 10 }");
PART(FloorRow, "Text { width: 768; wrapMode: Text.Wrap; textFormat: Text.MarkdownText; text: reply }");
PART(ReplyCell, "MessageCell { width: 768; kind: 'assistant'; content: reply; modelId: 'model'; modelName: 'Model';"
                " attachments: []; statsCaption: '1,204 tokens' }");
PART(QuestionCell, "MessageCell { width: 768; kind: 'user'; content: 'Question 1: how would you write this?';"
                   " modelId: ''; modelName: ''; attachments: []; statsCaption: '' }");
PART(ProseBlock, "MarkdownBlockView { width: 768; text: prose }");
PART(OneTable, "MarkdownBlockView { width: 768; text: table }");
PART(ProseAsOneSelectableText, "TextEdit { width: 768; readOnly: true; selectByMouse: true; wrapMode: TextEdit.Wrap;"
                               " textFormat: TextEdit.MarkdownText; text: prose }");
PART(CodeBlock, "CodeBlockView { width: 768; language: 'python'; code: code; showTypingCursor: false }");
PART(ReplyActions, "MessageActionsRow { content: 'answer' }");
PART(ModelHeader, "ModelAttributionHeader { modelId: 'model'; modelName: 'Model' }");

} // namespace

int main(int argc, char **argv)
{
    return QuickBench::run<PartWindow>(argc, argv);
}
