#pragma once

#include <QString>

// How the statistics name a model: the user's nickname, else the catalogue's name, else the id itself.
QString statisticsModelName(const QString &modelId);
