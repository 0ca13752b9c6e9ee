#pragma once

#include "views/controls/ThemePalette.h"
#include "workspace/WorkspaceRunner.h"

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

// Shows the run console in the document of a read-only text item: each chunk's text in the colour of its
// kind. What the runner adds is appended to the end of the document, gathered over one frame, so a program
// writing a byte at a time costs one insertion per frame and the console is never built again from all
// its chunks (only when it is cleared or the palette changes).
class ConsoleDocument : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(ThemePalette *palette READ palette WRITE setPalette NOTIFY paletteChanged)

public:
    static constexpr std::chrono::milliseconds frame{16};

    explicit ConsoleDocument(QObject *parent = nullptr);
    // The same for another runner than the shared one.
    ConsoleDocument(WorkspaceRunner &runner, QObject *parent = nullptr);

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    ThemePalette *palette() const { return m_palette; }
    void setPalette(ThemePalette *palette);

    // Shows into `document` (tests and benchmarks, which have no text item).
    void showIn(QTextDocument *document);
    // Shows what the runner added since the last time at once.
    void flush();

signals:
    void documentChanged();
    void paletteChanged();
    // New text is shown at the end.
    void appended();

private:
    void rebuild();
    void schedule();
    QColor colorOf(WorkspaceRunner::ChunkKind kind) const;

    WorkspaceRunner &m_runner;
    QPointer<QQuickTextDocument> m_document;
    QPointer<QTextDocument> m_target;
    QPointer<ThemePalette> m_palette;
    QTimer m_frame;
    qsizetype m_shownChunks = 0;     // chunks shown whole, or the one being shown
    qsizetype m_shownOfLast = 0;     // characters shown of the chunk at m_shownChunks
};
