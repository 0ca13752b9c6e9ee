#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// What a model page window lets its web content do. Only http and https pages with a host load; a link
// the user follows to another site, and every page that asks for a new window, opens in the user's
// browser instead; anything else (files, scripts, other schemes) loads nowhere.
class ModelPagePolicy : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Navigation { Load, Refuse, OpenOutside };
    Q_ENUM(Navigation)

    using QObject::QObject;

    Q_INVOKABLE static bool isLoadable(const QUrl &url);
    // The page's host; "Model" for an address without one.
    Q_INVOKABLE static QString title(const QUrl &url);
    // `current`: the page shown now; `linkClicked`: the user followed a link in it.
    Q_INVOKABLE static Navigation navigation(const QUrl &current, const QUrl &requested, bool linkClicked);
    // Hands the address to the user's browser (web and mail addresses only).
    Q_INVOKABLE static bool openOutside(const QUrl &url);
};
