#include "core/ElementRuns.h"

#include <QThreadPool>
#include <QtConcurrentMap>
#include <iterator>
#include <numeric>

namespace {

// Fewer elements are not worth a thread of their own.
constexpr qsizetype shortestRun = 4096;
// Runs for each thread of the pool: on a busy machine some threads start late, and smaller runs let the
// others take up their share.
constexpr qsizetype runsPerThread = 2;

} // namespace

ElementRuns::ElementRuns(const InPlaceJsonValue &array) : m_elements(array.elements())
{
    const auto total = qsizetype(std::distance(m_elements.begin(), m_elements.end()));
    const qsizetype runs = runsPerThread * std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    const qsizetype runSize = std::max(shortestRun, (total + runs - 1) / runs);
    auto first = m_elements.begin();
    for (qsizetype done = 0; done < total; done += runSize) {
        const qsizetype size = std::min(runSize, total - done);
        const auto end = std::next(first, size);
        m_runs.push_back(Run{first, end, size});
        first = end;
    }
}

void ElementRuns::readEach(const std::function<void(qsizetype, const InPlaceJsonValue &)> &read) const
{
    const auto readRun = [this, &read](qsizetype run) {
        const Run &range = m_runs[size_t(run)];
        for (auto element = range.first; element != range.end; ++element)
            read(run, *element);
    };
    if (m_runs.size() == 1) {
        readRun(0);
        return;
    }
    std::vector<qsizetype> runs(m_runs.size());
    std::iota(runs.begin(), runs.end(), 0);
    QtConcurrent::blockingMap(runs, [&readRun](qsizetype run) { readRun(run); });
}
