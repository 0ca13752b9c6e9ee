#include "views/controls/SharedComponent.h"

#include <QQmlComponent>
#include <QQmlEngine>

QQmlComponent *sharedComponent(QQmlEngine &engine, const QString &url)
{
    auto *component = engine.findChild<QQmlComponent *>(url, Qt::FindDirectChildrenOnly);
    if (!component) {
        component = new QQmlComponent(&engine, QUrl(url), QQmlComponent::PreferSynchronous, &engine);
        component->setObjectName(url);
    }
    return component;
}
