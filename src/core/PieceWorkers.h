#pragma once

#include <QThreadPool>

// The threads that share out the pieces of one job: the files of every chat, the elements of a long stored
// list, the chats of an import, the texts a search folds. The job itself runs on the global pool and waits
// for its pieces; were they queued on that pool too, a few jobs waiting at once would hold every thread of a
// small machine's pool while their pieces waited for a free one, for ever. A piece never waits for pieces.
QThreadPool *pieceWorkers();
