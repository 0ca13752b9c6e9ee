#pragma once

#include "app/AttachmentStore.h"
#include "core/MessageAttachment.h"
#include "providers/HistoryTurn.h"

#include <QCoroTask>
#include <QImage>
#include <QList>

// The pictures of a message as a model receives them: PNG, no side longer than 1568 pixels, which bounds
// the size of every request.
namespace HistoryImages {

inline constexpr int maxSide = 1568;

// The image scaled down so its longer side is maxSide, or as it is when it already fits.
QImage scaledForModel(const QImage &image);

struct Encoded {
    QList<HistoryImage> images;
    QList<MessageAttachment> sentImages; // the attachments the images came from, in order
};

// Every `image` attachment that loads and encodes; the others are left to be named in the text.
// Reads files and encodes: call it off the main thread.
Encoded encode(const AttachmentStore &store, const QList<MessageAttachment> &attachments);

// encode() on a worker thread, awaited from the main thread.
QCoro::Task<Encoded> encodeInBackground(AttachmentStore store, QList<MessageAttachment> attachments);

} // namespace HistoryImages
