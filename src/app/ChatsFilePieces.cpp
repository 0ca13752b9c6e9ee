/*
 * Produces the JSON array text piece by piece while worker threads encode ahead of the reader. The
 * constructor starts up to three windows of chats, and next() hands out the opening bracket, then
 * each window in order, then the closing bracket. Taking a window starts another, so the encoded
 * text waiting in memory stays bounded however many chats there are.
 */
#include "app/ChatsFilePieces.h"

#include "core/IndentedJsonText.h"
#include "core/PieceWorkers.h"

#include <QMutex>
#include <QtConcurrentMap>
#include <numeric>

namespace {

// Chats handed to the workers at once, and windows of them under way while a piece is written.
constexpr qsizetype windowChats = 16;
constexpr size_t windowsAhead = 3;

} // namespace

// Shared with the worker lambdas through a shared_ptr; the lock also covers the progress call,
// which keeps the reported fractions rising.
struct ChatsFilePieces::Counter {
    QMutex lock;
    qsizetype done = 0;
    qsizetype total = 0;
    ChatsFile::Progress progress;

    void count()
    {
        const QMutexLocker locker(&lock);
        ++done;
        if (progress)
            progress(double(done) / double(total));
    }
};

ChatsFilePieces::ChatsFilePieces(QList<Conversation> chats, ChatsFile::Progress progress)
    : m_chats(std::move(chats)), m_encoded(std::make_shared<Counter>())
{
    // The total and the callback must be set before the first window starts, because workers read
    // them as soon as they run.
    m_encoded->total = m_chats.size();
    m_encoded->progress = std::move(progress);
    while (m_encoding.size() < windowsAhead && m_nextWindow < m_chats.size())
        encodeNextWindow();
}

ChatsFilePieces::~ChatsFilePieces()
{
    // After this wait no worker can call progress any more.
    for (QFuture<QByteArray> &window : m_encoding)
        window.waitForFinished();
}

void ChatsFilePieces::encodeNextWindow()
{
    // Needs at least one chat left, which both callers check. 40 chats give windows of 16, 16 and
    // 8.
    QList<qsizetype> indices(std::min(windowChats, m_chats.size() - m_nextWindow));
    std::iota(indices.begin(), indices.end(), m_nextWindow);
    m_nextWindow += indices.size();
    // As Qt writes an array: "[", then each element on a line of its own one step in, the second and later
    // after a comma.
    const auto element = [chats = m_chats, counter = m_encoded](qsizetype index) {
        QByteArray text(index == 0 ? "\n    " : ",\n    ");
        IndentedJsonText::append(text, chats.at(index), DateForm::Iso8601, 1);
        counter->count();
        return text;
    };
    const auto join = [](QByteArray &window, const QByteArray &text) { window += text; };
    // Chats may finish encoding in any order; OrderedReduce joins them in index order, as the
    // leading commas require.
    m_encoding.push_back(QtConcurrent::mappedReduced<QByteArray>(pieceWorkers(), std::move(indices), element, join,
                                                                  QtConcurrent::OrderedReduce));
}

std::optional<QByteArray> ChatsFilePieces::next()
{
    if (!m_opened) {
        m_opened = true;
        return QByteArray("[");
    }
    if (!m_encoding.empty()) {
        // Blocks until the whole front window is encoded.
        const QByteArray window = m_encoding.front().result();
        m_encoding.pop_front();
        if (m_nextWindow < m_chats.size())
            encodeNextWindow();
        return window;
    }
    if (m_closed)
        return std::nullopt;
    m_closed = true;
    return QByteArray("\n]\n");
}
