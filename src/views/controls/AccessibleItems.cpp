#include "views/controls/AccessibleItems.h"

#include "views/controls/AccessibleTextTable.h"
#include "views/controls/ModalLayerStack.h"

#include <QTextDocument>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qaccessiblequickview_p.h>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace {

// An item set `Accessible.ignored` hides all it holds from screen readers, not only itself.
bool hidesWhatItHolds(const QQuickItem *item)
{
    const QQuickAccessibleAttached *attached = QQuickAccessibleAttached::attachedProperties(item);
    return attached && attached->ignored();
}

bool liesInHiddenItem(const QQuickItem *item)
{
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem())
        if (hidesWhatItHolds(above))
            return true;
    return false;
}

// A popup laid over the window that says nothing of its own: no name and no title (a card whose dialog
// inside carries the title, a picker, a confirmation). Screen readers read what it holds in its place.
bool isUnnamedPopup(const QQuickItem *item)
{
    if (!item->inherits("QQuickPopupItem") || QQuickItemPrivate::get(item)->accessibleRole() != QAccessible::Dialog)
        return false;
    return QQuickAccessibleAttached::property(item, "name").toString().isEmpty()
        && (!item->parent() || item->parent()->property("title").toString().isEmpty());
}

// The content of a list or grid view, which makes its rows as they are scrolled to.
bool isListContent(const QQuickItem *item)
{
    const auto *view = qobject_cast<const QQuickFlickable *>(item->parentItem());
    return view && view->inherits("QQuickItemView") && view->contentItem() == item;
}

// The accessible items below `item`, as Qt Quick finds them, but for what hidden items hold, and in reading
// order: a list makes its rows in the order the user scrolls to them, so what it holds is read from its top
// down.
void collectShownItems(const QQuickItem *item, QList<QQuickItem *> &found)
{
    const qsizetype first = found.size();
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItemPrivate::get(child)->isAccessible && !isUnnamedPopup(child))
            found << child;
        else if (!hidesWhatItHolds(child))
            collectShownItems(child, found);
    }
    if (isListContent(item))
        std::stable_sort(found.begin() + first, found.end(), [](const QQuickItem *a, const QQuickItem *b) {
            return a->mapToScene({}).y() < b->mapToScene({}).y();
        });
}

// Roles of read-only text that is read out as it shows: named by its text unless a name is given.
bool readsAsText(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::StaticText:
    case QAccessible::Paragraph:
    case QAccessible::Heading:
    case QAccessible::ListItem:
        return true;
    default:
        return false;
    }
}

class AccessibleItem : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        // Qt Quick calls every text focusable.
        if (role() == QAccessible::StaticText && !item()->activeFocusOnTab())
            state.focusable = false;
        // Only the control that has the keys is focused, not each focus scope that holds it.
        state.focused = item()->window() && item()->window()->activeFocusItem() == item();
        if (ModalLayerStack::liesBeneathNewestLayer(item()) || liesInHiddenItem(item())) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }

    // What holds this item, past what screen readers read in its place.
    QAccessibleInterface *parent() const override
    {
        QQuickWindow *window = item()->window();
        for (QQuickItem *above = item()->parentItem(); above; above = above->parentItem()) {
            if (window && above == window->contentItem())
                return QAccessible::queryAccessibleInterface(window);
            if (QQuickItemPrivate::get(above)->isAccessible && !isUnnamedPopup(above))
                return QAccessible::queryAccessibleInterface(above);
        }
        return nullptr;
    }

    // A text item of Qt Quick has no name of its own; one that reads as text is named by what it shows. A
    // popup is named by its title.
    QString text(QAccessible::Text type) const override
    {
        QString text = QAccessibleQuickItem::text(type);
        // A field is named by the label it shows (a text field's `label`), whatever its own text hides.
        if (type == QAccessible::Name && text.isEmpty())
            if (const auto *label = item()->property("label").value<QQuickItem *>())
                text = label->property("text").toString();
        if (type == QAccessible::Name && text.isEmpty() && item()->inherits("QQuickPopupItem") && item()->parent())
            text = item()->parent()->property("title").toString();
        if (type == QAccessible::Name && text.isEmpty() && readsAsText(role()))
            if (const QTextDocument *document = textDocument())
                text = document->toPlainText();
        // A field that hides what was typed in it (a password) reads as it shows it.
        if (type == QAccessible::Value && item()->property("echoMode").toInt() != 0)
            text = item()->property("displayText").toString();
        return text;
    }

    int childCount() const override
    {
        if (isTable())
            return int(m_table.rows(const_cast<AccessibleItem *>(this), item(), textDocument()).size());
        return int(shownItems().size());
    }
    QAccessibleInterface *child(int index) const override
    {
        if (isTable())
            return m_table.rows(const_cast<AccessibleItem *>(this), item(), textDocument()).value(index);
        QQuickItem *child = shownItems().value(index);
        return child ? QAccessible::queryAccessibleInterface(child) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (isTable())
            return int(m_table.rows(const_cast<AccessibleItem *>(this), item(), textDocument())
                           .indexOf(const_cast<QAccessibleInterface *>(child)));
        return int(shownItems().indexOf(qobject_cast<QQuickItem *>(child->object())));
    }

    QString text(int startOffset, int endOffset) const override
    {
        if (!readsWithoutDocument())
            return QAccessibleQuickItem::text(startOffset, endOffset);
        return textWithoutDocument().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override
    {
        return readsWithoutDocument() ? int(textWithoutDocument().size()) : QAccessibleQuickItem::characterCount();
    }

protected:
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && readsAsText(role()) && (textDocument() || !textWithoutDocument().isEmpty()))
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleQuickItem::interface_cast(type);
    }

private:
    // Read-only text drawn by a plain text item, which has no document. A field (a text input) has none
    // either: Qt Quick reads what was typed in it.
    bool readsWithoutDocument() const { return !textDocument() && readsAsText(role()); }

    // A text drawn by a plain text item has no document: its text is the `plainText` it gives, where it
    // draws markup, or else its name.
    QString textWithoutDocument() const
    {
        const QVariant plainText = item()->property("plainText");
        return plainText.isValid() ? plainText.toString() : text(QAccessible::Name);
    }

    bool isTable() const { return role() == QAccessible::Table && textDocument(); }

    QList<QQuickItem *> shownItems() const
    {
        QList<QQuickItem *> found;
        collectShownItems(item(), found);
        return found;
    }

    // The rows of a text that is a table.
    mutable AccessibleTextTable m_table;
};

// A window holds what its content holds, but for what hidden items hold.
class AccessibleWindow : public QAccessibleQuickWindow {
public:
    using QAccessibleQuickWindow::QAccessibleQuickWindow;

    int childCount() const override { return int(shownItems().size()); }
    QAccessibleInterface *child(int index) const override
    {
        QQuickItem *child = shownItems().value(index);
        return child ? QAccessible::queryAccessibleInterface(child) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(shownItems().indexOf(qobject_cast<QQuickItem *>(child->object())));
    }

private:
    QList<QQuickItem *> shownItems() const
    {
        QList<QQuickItem *> found;
        collectShownItems(static_cast<QQuickWindow *>(object())->contentItem(), found);
        return found;
    }
};

// Asked for each class of an object, its own first: an item is answered at QQuickItem and a window at
// QQuickWindow, as Qt Quick's own factory answers them, which this one comes before; a popup's item at its
// own class, before Qt Quick Controls answer it as a page, whatever it is marked.
QAccessibleInterface *accessibleItemFor(const QString &className, QObject *object)
{
    if (className == QLatin1String("QQuickWindow"))
        if (auto *window = qobject_cast<QQuickWindow *>(object))
            return new AccessibleWindow(window);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (className == QLatin1String("QQuickPopupItem") && item)
        return new AccessibleItem(item);
    if (className != QLatin1String("QQuickItem") || !item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new AccessibleItem(item);
}
} // namespace

void installAccessibleItems()
{
    QAccessible::installFactory(accessibleItemFor);
}
