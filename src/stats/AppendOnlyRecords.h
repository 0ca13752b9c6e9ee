#pragma once

#include <QList>
#include <algorithm>

// Records that are only ever appended: the ones there at start in one block, the later ones in chunks of
// fixed size. A snapshot for writing shares every block that is full and copies only the last, partly
// filled chunk, so neither the snapshot nor the next append copies the long history.
template <typename T>
class AppendOnlyRecords {
public:
    static constexpr qsizetype chunkSize = 1024;

    AppendOnlyRecords() = default;
    explicit AppendOnlyRecords(QList<T> loaded) : m_size(loaded.size())
    {
        if (!loaded.isEmpty())
            m_blocks.append(std::move(loaded));
        m_lastIsFull = true;
    }

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    void append(const T &record)
    {
        if (m_blocks.isEmpty() || m_lastIsFull) {
            m_blocks.append(QList<T>());
            m_blocks.last().reserve(chunkSize);
            m_lastIsFull = false;
        }
        m_blocks.last().append(record);
        m_lastIsFull = m_blocks.last().size() == chunkSize;
        ++m_size;
    }

    const T &last() const { return m_blocks.constLast().constLast(); }
    // The newest record, to change in place (its block is copied first if a snapshot shares it).
    T &last() { return m_blocks.last().last(); }

    // The records [first, first + count), in order.
    QList<T> mid(qsizetype first, qsizetype count) const
    {
        QList<T> result;
        result.reserve(count);
        qsizetype blockStart = 0;
        for (const QList<T> &block : m_blocks) {
            const qsizetype from = std::max(first, blockStart) - blockStart;
            const qsizetype to = std::min(first + count, blockStart + block.size()) - blockStart;
            for (qsizetype i = from; i < to; ++i)
                result.append(block[i]);
            blockStart += block.size();
        }
        return result;
    }
    QList<T> toList() const { return mid(0, m_size); }

    // Every record so far, as blocks to be read on another thread.
    QList<QList<T>> snapshot() const
    {
        QList<QList<T>> blocks = m_blocks;
        if (!blocks.isEmpty() && !m_lastIsFull)
            blocks.last() = QList<T>(m_blocks.constLast().cbegin(), m_blocks.constLast().cend());
        return blocks;
    }

private:
    QList<QList<T>> m_blocks;
    qsizetype m_size = 0;
    bool m_lastIsFull = true; // the last block takes no more records
};
