#include "views/window/HoverDeliveries.h"

#include <QPointingDevice>
#include <QQuickWindow>
#include <QtQuick/private/qquickpointerhandler_p_p.h>

void forgetHoverDeliveriesEachFrame(QQuickWindow &window)
{
    // The frame's hover has been delivered before its animations ran, and no pointer event is being delivered
    // now: the next one starts from an empty list in any case.
    QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [] {
        QQuickPointerHandlerPrivate::deviceDeliveryTargets(QPointingDevice::primaryPointingDevice()).clear();
    });
}
