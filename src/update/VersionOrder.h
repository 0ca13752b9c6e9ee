#pragma once

#include <QString>

// Whether `candidate` names a newer version than `current`: dot-separated parts compared as numbers, empty
// parts dropped, a missing or unreadable part (letters, overflow, a bare sign) counting as 0.
bool isVersionNewer(const QString &candidate, const QString &current);
