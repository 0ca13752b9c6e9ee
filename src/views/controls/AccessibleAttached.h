#pragma once

#include <QtQuick/private/qquickaccessibleattached_p.h>

// What `item` tells screen readers (its `Accessible` properties), made the first time it is asked for: for
// items made in C++, which set their role, name and description here.
inline QQuickAccessibleAttached *accessibleAttached(QObject *item)
{
    return qobject_cast<QQuickAccessibleAttached *>(qmlAttachedPropertiesObject<QQuickAccessibleAttached>(item, true));
}
