// The composer and the attachments of sent messages.
//  - DraftHeightPerKeystroke: the message field measures its height after every key; here a 10,000-character
//    draft (prose with a few line breaks) grows by one character per iteration and is measured again.
//  - TranscriptThumbnails: a transcript of 20 sent messages, each with a 4000 × 3000 photo, drawn by the
//    software renderer offscreen: the time from building it to its first thumbnail on screen, the longest
//    time the interface thread was held up meanwhile (until every thumbnail has been drawn) with the CPU
//    time of its own work in its busiest stretch, and what the thumbnail cache holds at the end.
#include "QuickBench.h"
#include "ThreadCpuTime.h"
#include "app/AppFont.h"
#include "app/AttachmentStore.h"
#include "app/ViewValues.h"
#include "views/chat/composer/AttachmentThumbnailProvider.h"
#include "views/chat/composer/MessageFieldMetrics.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

QString draftOf(qsizetype length)
{
    const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog while we wait for the build. ");
    QString draft;
    while (draft.size() < length)
        draft += draft.size() % 1000 < sentence.size() ? sentence + '\n' : sentence;
    return draft.left(length);
}

void DraftHeightPerKeystroke(benchmark::State &state)
{
    const QFont font = AppFont::sansNSFont(16, QFont::Normal);
    QString draft = draftOf(10000);
    for (auto _ : state) {
        draft += QLatin1Char('a');
        benchmark::DoNotOptimize(MessageFieldMetrics::heightFor(draft, 720, font));
        if (draft.size() > 10100)
            draft.chop(100);
    }
}
BENCHMARK(DraftHeightPerKeystroke)->Unit(benchmark::kMicrosecond);

// Twenty photos as a camera stores them, in an Attachments folder of their own.
QList<MessageAttachment> storePhotos(const AttachmentStore &store, const QString &sourceFolder)
{
    QList<MessageAttachment> photos;
    for (int i = 0; i < 20; ++i) {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&photo);
        painter.fillRect(photo.rect(), QColor::fromHsv(i * 17 % 360, 120, 200));
        painter.setPen(QPen(Qt::white, 40));
        painter.drawLine(0, 0, 4000, 3000);
        painter.end();
        const QString path = QStringLiteral("%1/photo-%2.jpg").arg(sourceFolder).arg(i);
        photo.save(path, "JPEG", 90);
        photos.append(store.importFile(path, AttachmentKind::image));
    }
    return photos;
}

void TranscriptThumbnails(benchmark::State &state)
{
    QTemporaryDir data;
    const AttachmentStore store(data.path());
    const QList<MessageAttachment> photos = storePhotos(store, data.path());
    QVariantList messages;
    for (const MessageAttachment &photo : photos)
        messages.append(QVariant(ViewValues::of(QList{photo})));

    for (auto _ : state) {
        QQmlEngine engine;
        QuickBench::prepare(engine);
        auto *provider = new AttachmentThumbnailProvider(store);
        engine.removeImageProvider("attachment");
        engine.addImageProvider("attachment", provider);
        QQuickWindow window;
        window.resize(800, 1000);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            state.SkipWithError("the window was not shown");
            return;
        }

        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Ovri\nListView { width: 800; height: 1000; cacheBuffer: 1000; "
                          "spacing: 12; required property var messages; model: messages\n"
                          "delegate: MessageAttachmentsView { required property var modelData; width: 760; "
                          "attachments: modelData } }",
                          QUrl());
        // The interface thread's longest stall: the largest gap between ticks of a 1 ms timer. On a busy
        // machine a gap also holds the time the system gave other processes, so the thread's own work in its
        // busiest gap is measured too.
        QElapsedTimer sinceTick;
        qint64 longestStallNs = 0;
        double cpuAtTick = 0;
        double longestBusyMs = 0;
        QTimer ticks;
        ticks.setInterval(1);
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, &window, [&] {
            longestStallNs = std::max(longestStallNs, sinceTick.nsecsElapsed());
            const double cpu = threadCpuMilliseconds();
            longestBusyMs = std::max(longestBusyMs, cpu - cpuAtTick);
            cpuAtTick = cpu;
            sinceTick.restart();
        });

        QElapsedTimer opened;
        qint64 firstThumbnailNs = -1;
        int drawn = 0;
        opened.start();
        sinceTick.start();
        cpuAtTick = threadCpuMilliseconds();
        ticks.start();
        std::unique_ptr<QQuickItem> transcript(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{"messages", messages}})));
        if (!transcript) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        transcript->setParentItem(window.contentItem());
        // Pictures whose delegates are built, and those of them drawn.
        const auto countNamed = [](const QQuickItem *root, const QString &name, bool onlyVisible) {
            int count = 0;
            std::function<void(const QQuickItem *)> walk = [&](const QQuickItem *item) {
                for (const QQuickItem *child : item->childItems()) {
                    count += child->objectName() == name && (!onlyVisible || child->isVisible());
                    walk(child);
                }
            };
            walk(root);
            return count;
        };
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
            drawn = countNamed(window.contentItem(), "attachmentPictureShown", true);
            if (drawn > 0 && firstThumbnailNs < 0)
                firstThumbnailNs = opened.nsecsElapsed();
        });
        const bool allDrawn = QTest::qWaitFor([&] {
            const int built = countNamed(window.contentItem(), "messagePicture", false);
            return built > 0 && drawn == built;
        }, 120000);
        if (!allDrawn) {
            state.SkipWithError("the thumbnails were not all drawn");
            return;
        }
        ticks.stop();
        state.counters["first_thumbnail_ms"] = firstThumbnailNs / 1e6;
        state.counters["longest_stall_ms"] = longestStallNs / 1e6;
        state.counters["longest_busy_ms"] = longestBusyMs;
        state.counters["thumbnails_drawn"] = drawn;
        state.counters["cache_MB"] = provider->cache().usedBytes() / (1024.0 * 1024.0);
    }
}
BENCHMARK(TranscriptThumbnails)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return QuickBench::run(argc, argv);
}
