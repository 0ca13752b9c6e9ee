/*
 * Swaps descriptor 1 itself, so printf() and direct write() calls are both caught; the destructor
 * puts the saved descriptor back.
 */
#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

// While alive, what the process writes to standard output goes to a temporary file; text() reads it.
class CapturedStandardOutput {
public:
    CapturedStandardOutput()
    {
        // Text buffered earlier must still reach the old output, not the file.
        std::fflush(stdout);
        m_file.open();
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~CapturedStandardOutput() { restore(); }
    CapturedStandardOutput(const CapturedStandardOutput &) = delete;
    CapturedStandardOutput &operator=(const CapturedStandardOutput &) = delete;

    QByteArray text()
    {
        std::fflush(stdout);
        // A second handle has its own offset, so reading leaves the write position alone.
        QFile reader(m_file.fileName());
        reader.open(QIODevice::ReadOnly);
        return reader.readAll();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};
