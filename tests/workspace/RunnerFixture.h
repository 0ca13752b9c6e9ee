#pragma once

#include "agent/WorkspaceFile.h"
#include "workspace/WorkspaceRunner.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the temporary directory of the process at a private folder for the life of the fixture, so runs of
// parallel test processes never share run folders.
class PrivateTempDir {
public:
    PrivateTempDir() : m_previous(qgetenv("TMPDIR")) { qputenv("TMPDIR", m_dir.path().toUtf8()); }
    ~PrivateTempDir() { qputenv("TMPDIR", m_previous); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

inline WorkspaceFile workspaceFile(const QString &path, const QString &content)
{
    return {path, std::nullopt, content, true};
}

// The console as one text, each chunk prefixed by its kind's letter: $ command, o output, e error, s status.
inline QString consoleText(const WorkspaceRunner &runner)
{
    QString text;
    for (const auto &chunk : runner.chunks()) {
        switch (chunk.kind) {
        case WorkspaceRunner::ChunkKind::command: text += "[$]"; break;
        case WorkspaceRunner::ChunkKind::standardOutput: text += "[o]"; break;
        case WorkspaceRunner::ChunkKind::standardError: text += "[e]"; break;
        case WorkspaceRunner::ChunkKind::status: text += "[s]"; break;
        }
        text += chunk.text;
    }
    return text;
}
