/*
 * Creates objects from QML files, compiling each file once per engine, and finds a context for
 * items that lack one. The engine serves as the cache: components are its direct children, found
 * by their URL as object name.
 */
#include "views/controls/SharedComponent.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

QObject *makeFromSharedComponent(QQmlContext *context, const QString &url, const QVariantMap &properties)
{
    QQmlEngine *engine = context ? context->engine() : nullptr;
    if (!engine)
        return nullptr;
    auto *component = engine->findChild<QQmlComponent *>(url, Qt::FindDirectChildrenOnly);
    // A component that failed to load is kept too, so later calls report its error without reading
    // the file again.
    if (!component) {
        component = new QQmlComponent(engine, QUrl(url), QQmlComponent::PreferSynchronous, engine);
        component->setObjectName(url);
    }
    QObject *made = component->createWithInitialProperties(properties, context);
    if (!made)
        qWarning("%s: %s", qPrintable(url), qPrintable(component->errorString()));
    return made;
}

QQmlContext *nearestContext(const QQuickItem *item)
{
    QQmlContext *context = nullptr;
    for (; item && !context; item = item->parentItem())
        context = qmlContext(item);
    return context;
}
