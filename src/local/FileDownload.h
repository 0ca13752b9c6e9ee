#pragma once

#include "core/CancellationToken.h"
#include "core/UserFacingError.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// One file fetched over HTTP straight to disk: the body streams into a partial file beside the destination,
// which takes its place only once the whole file is there and checked. A failure, a stop or quitting the
// program leaves nothing behind (and an existing destination as it was); what a killed program left goes at
// the next start, by removeAbandoned.
namespace FileDownload {

// A download that arrived but is not the file asked for; what() is the user's text.
class Failure : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};

struct Expected {
    qint64 size = 0;               // bytes; below 1 when unknown
    std::optional<QString> sha256; // lower-case hex, when known
};

// Fetches `source` (following redirects) into `destination`. The final answer must have a 2xx status, else
// Failure "HTTP <code>"; a known size or digest that the file does not match is a Failure too. Progress
// goes to `onProgress` as a share from 0 to 1, at most once per whole percent (101 reports in all), measured
// against the announced length or else the expected size; without either nothing is reported. Throws
// NetworkError on a transport failure or when `cancel` fires.
QCoro::Task<void> fetch(QUrl source, QString destination, Expected expected, std::function<void(double)> onProgress,
                        CancellationToken cancel);

// Removes the partial files in `folder` that no download under way holds: what a killed program left.
void removeAbandoned(const QString &folder);

} // namespace FileDownload
