/*
 * Copies the runner's chunks into a text document, adding only what is not there yet. The runner's
 * signals lead to schedule(), which starts a one-shot timer, and flush() then inserts everything
 * past a stored position. A reset of the chunks, a new target or a new palette goes through
 * rebuild(), which empties the document and sets that position back to the start.
 */
#include "ConsoleDocument.h"

#include "views/controls/ThemePalette.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

ConsoleDocument::ConsoleDocument(QObject *parent)
    : ConsoleDocument(WorkspaceRunner::shared(), parent)
{
}

ConsoleDocument::ConsoleDocument(WorkspaceRunner &runner, QObject *parent)
    : QObject(parent)
    , m_runner(runner)
{
    m_frame.setSingleShot(true);
    m_frame.setInterval(frame);
    connect(&m_frame, &QTimer::timeout, this, &ConsoleDocument::flush);
    connect(&m_runner, &WorkspaceRunner::chunkAppended, this, &ConsoleDocument::schedule);
    connect(&m_runner, &WorkspaceRunner::chunkExtended, this, &ConsoleDocument::schedule);
    // Not put off to the next frame, because the stored position counts chunks that are gone after
    // a reset.
    connect(&m_runner, &WorkspaceRunner::chunksReset, this, &ConsoleDocument::rebuild);
}

void ConsoleDocument::setDocument(QQuickTextDocument *document)
{
    if (document == m_document)
        return;
    m_document = document;
    showIn(document ? document->textDocument() : nullptr);
    emit documentChanged();
}

void ConsoleDocument::setPalette(ThemePalette *palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    // Text keeps the colour it was inserted with, so a new palette means inserting it again.
    rebuild();
    emit paletteChanged();
}

void ConsoleDocument::showIn(QTextDocument *document)
{
    m_target = document;
    rebuild();
}

void ConsoleDocument::schedule()
{
    // A running timer is left alone: restarting it at each chunk would put off the flush for as
    // long as output keeps coming.
    if (!m_frame.isActive())
        m_frame.start();
}

void ConsoleDocument::rebuild()
{
    m_shownChunks = 0;
    m_shownOfLast = 0;
    if (m_target)
        m_target->clear();
    flush();
}

void ConsoleDocument::flush()
{
    m_frame.stop();
    const QList<WorkspaceRunner::ConsoleChunk> &chunks = m_runner.chunks();
    if (!m_target || m_shownChunks >= chunks.size())
        return;
    QTextCursor cursor(m_target);
    cursor.movePosition(QTextCursor::End);
    bool added = false;
    for (qsizetype i = m_shownChunks; i < chunks.size(); ++i) {
        const QString &text = chunks[i].text;
        // Only the first chunk of the loop can be partly shown. With "ab" and "cd" shown the
        // position is chunk 1, character 2; if "cd" grows to "cdef" and "g" follows, this pass
        // inserts "ef" and then "g".
        const qsizetype from = i == m_shownChunks ? m_shownOfLast : 0;
        if (from < text.size()) {
            QTextCharFormat format;
            format.setForeground(colorOf(chunks[i].kind));
            cursor.insertText(QStringView(text).mid(from).toString(), format);
            added = true;
        }
    }
    // The last chunk stays the current one, as it may still be extended.
    m_shownChunks = chunks.size() - 1;
    m_shownOfLast = chunks.last().text.size();
    if (added)
        emit appended();
}

QColor ConsoleDocument::colorOf(WorkspaceRunner::ChunkKind kind) const
{
    if (!m_palette)
        return {};
    switch (kind) {
    case WorkspaceRunner::ChunkKind::command:
        return m_palette->textSecondary();
    case WorkspaceRunner::ChunkKind::standardOutput:
        return m_palette->textCode();
    case WorkspaceRunner::ChunkKind::standardError:
        return m_palette->destructive();
    case WorkspaceRunner::ChunkKind::status:
        return m_palette->textTertiary();
    }
    return {};
}
