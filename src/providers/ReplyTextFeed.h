#pragma once

#include "providers/HttpStream.h"

#include <QByteArrayView>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>

class TypewriterStreamController;

// Takes the text that a streamed reply's readers find and shows it in the typewriter, the model's own text
// counted by the statistics (ProviderRequests::show). A long line is read on a worker thread
// (HttpStream::readLinesApart): while lines are read, what their reading yields is kept, with its count, and
// shown on the window's thread once its line has been read, in order. Before and after, it is shown at once.
class ReplyTextFeed {
public:
    using Output = std::function<void(const QString &piece, bool fromModel)>;

    explicit ReplyTextFeed(TypewriterStreamController &typewriter) : m_typewriter(typewriter) {}
    ReplyTextFeed(const ReplyTextFeed &) = delete;
    ReplyTextFeed &operator=(const ReplyTextFeed &) = delete;

    // Where a stream reader's pieces go; `fromModel` false for what the reader adds (shown, not counted).
    Output output();

    // Reads the lines of `reply` with `read` (false: nothing more is read), the text of each shown once its
    // line has been read. `read` may run on a worker thread, one line at a time.
    QCoro::Task<void> readLines(HttpStream &reply, std::function<bool(QByteArrayView line)> read);

private:
    struct Piece {
        QString text;
        bool fromModel = false;
        qsizetype graphemes = 0;
    };
    void show(const Piece &piece);

    TypewriterStreamController &m_typewriter;
    bool m_keeping = false;
    QList<Piece> m_kept;
};
