#pragma once

#include <QString>
#include <QVariantMap>

class QObject;
class QQmlContext;
class QQuickItem;

// An object made from the QML file at `url` in `context`, with `properties` set as it is made. It comes from
// the one component the context's engine makes of the file, the first time it is asked for: parts that a chat
// makes by the hundred as it scrolls come from it without the file being found and compiled again. The caller
// owns what is made; nullptr, with a warning that says why, when there is no engine or it cannot be made.
QObject *makeFromSharedComponent(QQmlContext *context, const QString &url, const QVariantMap &properties);

// The context `item` was made in; for an item made in C++, which has none, that of the nearest item above it
// that the engine made.
QQmlContext *nearestContext(const QQuickItem *item);
