#pragma once

#include <QString>

// Putting one folder in place of another on one file system, so that the place is never empty or half filled.
namespace FolderExchange {

// Swaps the items `first` and `second` name, both existing and on one file system: in one step where the file
// system can (each path names one whole item at every moment), else by three renames through `first` + "~",
// during which `second` is briefly missing. False, with both as they were, when the swap could not begin; the
// system's reason in `error` when one is given.
bool exchange(const QString &first, const QString &second, QString *error = nullptr);

} // namespace FolderExchange
