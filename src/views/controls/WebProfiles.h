#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The web profiles of the application's web views, as the singleton WebProfiles. Each is made from its QML
// file the first time a view asks for it, which is also when the web engine is first loaded (the program
// does not link it), and then kept for the rest of the process.
class WebProfiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit WebProfiles(QQmlEngine &engine);
    static WebProfiles *create(QQmlEngine *engine, QJSEngine *);

    // The live preview's profile for the workspace `key` (a chat's), kept in memory only: each workspace has
    // its own, so pages of one chat never share storage, service workers or cache with another chat's.
    Q_INVOKABLE QObject *preview(const QString &key);
    // The profile every model page window shares.
    Q_INVOKABLE QObject *modelPages();

private:
    QQmlEngine &m_engine;
    QHash<QString, QObject *> m_previewProfiles;
};
