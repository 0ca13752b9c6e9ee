#pragma once

#include "core/InPlaceJson.h"

#include <functional>
#include <vector>

// The elements of an array cut into consecutive runs, so that a long stored list is read side by side on
// the worker pool: each run is read in order on one thread, the runs on several at once. A short array is
// one run, read on the calling thread.
class ElementRuns {
public:
    explicit ElementRuns(const InPlaceJsonValue &array); // no runs for anything but an array
    ElementRuns(const ElementRuns &) = delete;
    ElementRuns &operator=(const ElementRuns &) = delete;

    qsizetype count() const { return qsizetype(m_runs.size()); }
    qsizetype size(qsizetype run) const { return m_runs[size_t(run)].size; }

    // Calls `read(run, element)` for every element and returns once all are read.
    void readEach(const std::function<void(qsizetype run, const InPlaceJsonValue &element)> &read) const;

private:
    struct Run {
        InPlaceJsonValue::Elements::Iterator first;
        InPlaceJsonValue::Elements::Iterator end;
        qsizetype size;
    };

    const InPlaceJsonValue::Elements m_elements; // the runs' iterators point here
    std::vector<Run> m_runs;
};
