// Frames while a reply streams: a 30 KB reply with three code blocks arrives at 30 steps a second into
// the prose and code block views, drawn by the software renderer offscreen. Each step's frame time runs
// from the change of the text to the frame that shows it (QQuickWindow::frameSwapped).
#include "QuickBench.h"
#include "MarkdownSamples.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>

namespace {

// Split evenly over the seven blocks, this asks for 30720 / 7 = 4388 characters a block.
constexpr qsizetype replySize = 30 * 1024;
constexpr int stepsPerSecond = 30;
// At 64 characters a step, 30 KB takes 30720 / 64 = 480 steps, about 16 seconds at this pace.
constexpr qsizetype stepSize = 64;

// The object names tie this scene to the block list in StreamingFrames, which looks each view up
// by name, so a renamed or added view must change in both places.
const char *scene = R"(
import QtQuick
import Ovri
Flickable {
    width: 900; height: 1000
    contentHeight: column.height
    Column {
        id: column
        width: 860
        spacing: 12
        MarkdownBlockView { objectName: "prose0"; width: parent.width; text: "" }
        CodeBlockView { objectName: "code0"; width: parent.width; language: "python"; code: ""; showTypingCursor: false }
        MarkdownBlockView { objectName: "prose1"; width: parent.width; text: "" }
        CodeBlockView { objectName: "code1"; width: parent.width; language: "js"; code: ""; showTypingCursor: false }
        MarkdownBlockView { objectName: "prose2"; width: parent.width; text: "" }
        CodeBlockView { objectName: "code2"; width: parent.width; language: "rust"; code: ""; showTypingCursor: false }
        MarkdownBlockView { objectName: "prose3"; width: parent.width; text: "" }
    }
}
)";

void StreamingFrames(benchmark::State &state)
{
    QQmlEngine engine;
    QuickBench::prepare(engine);
    QQmlComponent component(&engine);
    component.setData(scene, QUrl());
    QQuickWindow window;
    window.resize(900, 1000);
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    // create() gives the item no place in a window; it is drawn only once it hangs under the
    // window's content item.
    root->setParentItem(window.contentItem());
    window.show();

    // The reply's blocks: four runs of prose around three code blocks, 30 KB in all.
    struct Block {
        QQuickItem *item;
        bool isCode;
        QString text;
    };
    QList<Block> blocks;
    for (int i = 0; i < 7; ++i) {
        const bool isCode = i % 2 == 1;
        // Odd positions are code, and halving the position numbers each kind separately: 3 gives
        // "code1", 4 gives "prose2".
        const QString name = (isCode ? "code" : "prose") + QString::number(i / 2);
        blocks.append({root->findChild<QQuickItem *>(name), isCode,
                       isCode ? MarkdownSamples::code(replySize / 7) : MarkdownSamples::prose(replySize / 7)});
    }

    std::vector<double> frameMs;
    for (auto _ : state) {
        qsizetype delivered = 0;
        QElapsedTimer sinceStep;
        bool waitingForFrame = false;
        // Only the first frame after a step counts; repaints with no step pending are ignored.
        // With the window as context, the handler runs on the window's thread even if the signal
        // comes from a render thread.
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
            if (waitingForFrame) {
                frameMs.push_back(sinceStep.nsecsElapsed() / 1e6);
                waitingForFrame = false;
            }
        });
        QEventLoop loop;
        QTimer steps;
        steps.setInterval(1000 / stepsPerSecond);
        QObject::connect(&steps, &QTimer::timeout, &loop, [&] {
            delivered += stepSize;
            // The delivered count is spent block by block: with blocks of 4388, 4416 delivered
            // characters fill the first and leave 28 for the second.
            qsizetype left = delivered;
            for (qsizetype b = 0; b < blocks.size(); ++b) {
                const Block &block = blocks.at(b);
                // Once the count is spent, `left` is negative, and QString::left would return the
                // whole text for a negative length, hence the floor of 0.
                const QString shown = block.text.left(qMax<qsizetype>(0, left));
                left -= block.text.size();
                // True only for the code block being filled: it shows something, yet part of its
                // text is still to come.
                const bool typing = block.isCode && left < 0 && shown.size() > 0;
                if (block.isCode) {
                    block.item->setProperty("code", shown);
                    block.item->setProperty("showTypingCursor", typing);
                } else {
                    block.item->setProperty("text", shown);
                }
            }
            sinceStep.start();
            waitingForFrame = true;
            // Nothing is negative after the last block only when every block is shown in full.
            if (left >= 0)
                loop.quit();
        });
        steps.start();
        loop.exec();
    }
    // Both percentiles below are read by position, so the order matters: of 480 frames, the median
    // is at index 240 and p95 at 456.
    std::sort(frameMs.begin(), frameMs.end());
    if (frameMs.empty())
        return;
    state.counters["frames"] = double(frameMs.size());
    state.counters["median_ms"] = frameMs.at(frameMs.size() / 2);
    state.counters["p95_ms"] = frameMs.at(std::min(frameMs.size() - 1, frameMs.size() * 95 / 100));
}
// One iteration plays the whole reply at the timer's pace, so its duration reflects that pace; the
// counters hold the frame times.
BENCHMARK(StreamingFrames)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return QuickBench::run(argc, argv);
}
