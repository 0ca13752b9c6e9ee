/*
 * Creates the shared pool on first use, from any thread.
 */
#include "core/PieceWorkers.h"

Q_GLOBAL_STATIC(QThreadPool, workers)

QThreadPool *pieceWorkers()
{
    return workers();
}
