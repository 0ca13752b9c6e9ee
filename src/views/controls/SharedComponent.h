#pragma once

#include <QString>

class QQmlComponent;
class QQmlEngine;

// The one component `engine` makes from the QML file at `url`, made the first time it is asked for: parts
// that a chat makes by the hundred as it scrolls come from it without the file being found and compiled
// again.
QQmlComponent *sharedComponent(QQmlEngine &engine, const QString &url);
