#include "views/window/ViewTreeSnapshot.h"

#include <QJsonObject>
#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The name given with the Accessible attached property; the attached object is a child of its item.
QString accessibleName(const QQuickItem *item)
{
    for (const QObject *child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property("name").toString();
    return {};
}

// Text and input editors give their plain text through getText(); a text drawn from markup that gives its
// `plainText`, that; other items their "text" property. A field that hides what it holds (a password) gives
// what it shows instead.
QString plainText(QQuickItem *item)
{
    const QMetaObject *type = item->metaObject();
    if (const QVariant echo = item->property("echoMode"); echo.isValid() && echo.toInt() != 0)
        return item->property("displayText").toString();
    if (type->indexOfMethod("getText(int,int)") >= 0 && type->indexOfProperty("length") >= 0) {
        QString text;
        QMetaObject::invokeMethod(item, "getText", Q_RETURN_ARG(QString, text), Q_ARG(int, 0),
                                  Q_ARG(int, item->property("length").toInt()));
        return text;
    }
    const int index = type->indexOfProperty("text");
    if (index < 0 || type->property(index).metaType().id() != QMetaType::QString)
        return {};
    if (const QVariant drawnFromMarkup = item->property("plainText"); drawnFromMarkup.isValid())
        return drawnFromMarkup.toString();
    return type->property(index).read(item).toString();
}

QJsonArray namedChildren(QQuickItem *item);

// Appends the entry of `item` to `entries`, or its named descendants when it carries no name itself.
void appendEntries(QQuickItem *item, QJsonArray &entries)
{
    if (!item->isVisible())
        return;
    const QString objectName = item->objectName();
    const QString name = accessibleName(item);
    const QString text = plainText(item);
    QJsonArray children = namedChildren(item);
    if (objectName.isEmpty() && name.isEmpty() && text.isEmpty()) {
        for (const QJsonValue &child : std::as_const(children))
            entries.append(child);
        return;
    }
    const QPointF topLeft = item->mapToGlobal(QPointF(0, 0));
    entries.append(QJsonObject{
        {"objectName", objectName},
        {"name", name},
        {"text", text},
        {"enabled", item->isEnabled()},
        {"focused", item->hasActiveFocus()},
        {"x", qRound(topLeft.x())},
        {"y", qRound(topLeft.y())},
        {"width", qRound(item->width())},
        {"height", qRound(item->height())},
        {"children", children},
    });
}

QJsonArray namedChildren(QQuickItem *item)
{
    QJsonArray entries;
    for (QQuickItem *child : item->childItems())
        appendEntries(child, entries);
    return entries;
}

} // namespace

QJsonArray viewTreeSnapshot(const QList<QQuickWindow *> &windows)
{
    QJsonArray snapshot;
    for (QQuickWindow *window : windows) {
        if (!window->isVisible())
            continue;
        snapshot.append(QJsonObject{{"title", window->title()}, {"children", namedChildren(window->contentItem())}});
    }
    return snapshot;
}
