#pragma once

#include <QJSEngine>
#include <QtQml/qqml.h>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

// The one web profile every model page window shares (cookies and cache kept apart from other web
// content of the application), as the singleton ModelPageProfile.
struct ModelPageProfile {
    Q_GADGET
    QML_FOREIGN(QQuickWebEngineProfile)
    QML_NAMED_ELEMENT(ModelPageProfile)
    QML_SINGLETON

public:
    static QQuickWebEngineProfile *create(QQmlEngine *, QJSEngine *)
    {
        static QQuickWebEngineProfile *profile = [] {
            auto *shared = new QQuickWebEngineProfile;
            shared->setStorageName(QStringLiteral("ModelPages"));
            shared->setOffTheRecord(false);
            return shared;
        }();
        QJSEngine::setObjectOwnership(profile, QJSEngine::CppOwnership);
        return profile;
    }
};
