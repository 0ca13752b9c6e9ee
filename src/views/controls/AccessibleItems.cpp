#include "views/controls/AccessibleItems.h"

#include "views/controls/ModalLayerStack.h"

#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace {
class AccessibleItem : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        // Qt Quick calls every text focusable.
        if (role() == QAccessible::StaticText && !item()->activeFocusOnTab())
            state.focusable = false;
        if (ModalLayerStack::liesBeneathNewestLayer(item())) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }
};

// Asked for each class of an object, its own first: an item is answered at QQuickItem, as Qt Quick's own
// factory answers it, which this one comes before.
QAccessibleInterface *accessibleItemFor(const QString &className, QObject *object)
{
    if (className != QLatin1String("QQuickItem"))
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new AccessibleItem(item);
}
} // namespace

void installAccessibleItems()
{
    QAccessible::installFactory(accessibleItemFor);
}
