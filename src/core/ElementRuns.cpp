#include "core/ElementRuns.h"

#include "core/PieceWorkers.h"

#include <QtConcurrentMap>
#include <numeric>

namespace {

// Fewer elements are not worth a thread of their own.
constexpr qsizetype shortestRun = 4096;
// Runs for each thread of the pool: on a busy machine some threads start late, and smaller runs let the
// others take up their share.
constexpr qsizetype runsPerThread = 2;

} // namespace

ElementRuns::ElementRuns(const JsonArraySplitter &elements) : m_elements(elements)
{
    const qsizetype total = elements.count();
    const qsizetype runs = runsPerThread * std::max(1, pieceWorkers()->maxThreadCount());
    const qsizetype runSize = std::max(shortestRun, (total + runs - 1) / runs);
    for (qsizetype first = 0; first < total; first += runSize)
        m_runs.push_back(Run{first, std::min(runSize, total - first)});
}

void ElementRuns::readEach(const std::function<void(qsizetype, QByteArrayView)> &read) const
{
    const auto readRun = [this, &read](qsizetype run) {
        const Run &range = m_runs[size_t(run)];
        for (qsizetype element = range.first; element < range.first + range.size; ++element)
            read(run, m_elements.element(element));
    };
    if (m_runs.size() == 1) {
        readRun(0);
        return;
    }
    std::vector<qsizetype> runs(m_runs.size());
    std::iota(runs.begin(), runs.end(), 0);
    QtConcurrent::blockingMap(pieceWorkers(), runs, [&readRun](qsizetype run) { readRun(run); });
}
