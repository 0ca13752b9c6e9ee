#pragma once

#include "core/JsonArraySplitter.h"

#include <QByteArrayView>
#include <functional>
#include <vector>

// The elements that a splitter found cut into consecutive runs, so that a long stored list is read side by side on
// the worker pool: each run is read in order on one thread, the runs on several at once. A short array is
// one run, read on the calling thread.
class ElementRuns {
public:
    explicit ElementRuns(const JsonArraySplitter &elements);
    ElementRuns(const ElementRuns &) = delete;
    ElementRuns &operator=(const ElementRuns &) = delete;

    qsizetype count() const { return qsizetype(m_runs.size()); }
    qsizetype size(qsizetype run) const { return m_runs[size_t(run)].size; }

    // Calls `read(run, element)` with the text of every element and returns once all are read.
    void readEach(const std::function<void(qsizetype run, QByteArrayView element)> &read) const;

private:
    struct Run {
        qsizetype first;
        qsizetype size;
    };

    const JsonArraySplitter &m_elements;
    std::vector<Run> m_runs;
};
