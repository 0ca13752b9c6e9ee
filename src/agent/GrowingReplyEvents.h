#pragma once

#include "agent/GrowingReplyFileHint.h"
#include "agent/WorkspaceBlockReader.h"

#include <QList>
#include <array>
#include <QString>

// The workspace events of a reply that is still being written, read as it grows: each call reads only
// what was added since the last one (the lines completed by it, and the unfinished rest). At every step
// the events equal those of WorkspaceParser::events(text, false); a text that does not continue the last
// one is read from the start.
class GrowingReplyEvents {
public:
    // Returns false when the text did not continue the last one and was read from the start.
    bool read(const QString &text);
    // For a caller that knows the text continues the last one (it only appended to it): reads the new end
    // without comparing the rest. A shorter text is read from the start (and gives false).
    bool readAppended(const QString &text);

    // The pre-test of WorkspaceParser::mightContainFiles() for the text read.
    bool mightContainFiles() const { return m_mightContainFiles; }

    // The events of the blocks closed by their fence: a longer text only adds to them.
    const QList<WorkspaceParser::Event> &closedEvents() const { return m_reader.events(); }
    // The events of the unfinished rest: its last lines and the block still open at the end.
    QList<WorkspaceParser::Event> openEvents();

    const QString &text() const { return m_text; }

private:
    QString m_text;             // our own copy: the caller's text keeps growing in place
    qsizetype m_restStart = 0;  // where the lines not yet read begin
    WorkspaceParser::BlockReader m_reader{false};
    GrowingReplyFileHint m_hint;
    bool m_mightContainFiles = false;
    // Two copies of the open block's body, handed out in turn as the text of the file being written: by
    // the step after next, whoever took one has usually let go of it, and it then grows in place instead
    // of being copied whole.
    std::array<QString, 2> m_bodies;
    qsizetype m_bodiesBlock = 0; // the block they belong to, as counted by the reader
    int m_nextBody = 0;
};
