#pragma once

#include <QJSEngine>
#include <QtQml/qqml.h>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

// The web profile of the live preview, as the singleton PreviewProfile: kept in memory only, so nothing a
// preview page stores (cookies, caches, storage) outlives the application or mixes with other web content.
struct PreviewProfile {
    Q_GADGET
    QML_FOREIGN(QQuickWebEngineProfile)
    QML_NAMED_ELEMENT(PreviewProfile)
    QML_SINGLETON

public:
    static QQuickWebEngineProfile *create(QQmlEngine *, QJSEngine *)
    {
        static QQuickWebEngineProfile *profile = [] {
            auto *shared = new QQuickWebEngineProfile;
            shared->setOffTheRecord(true);
            return shared;
        }();
        QJSEngine::setObjectOwnership(profile, QJSEngine::CppOwnership);
        return profile;
    }
};
