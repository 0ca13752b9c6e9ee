#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

class QQuickItem;

// The named scenes of scripts/screenshot: each is a QML file of views shown with real content, and one or
// more shots of it (a file name part and what to set before the picture is taken). A view issue adds its
// scenes to the table in Scenes.cpp. A scene whose root item has a `shot` property is told each shot's
// name there before the shot's own preparation runs. A shot is taken once the window has settled (every
// picture loaded, nothing loading or moving) and shows its state; a shot that cannot show it fails instead.
struct CaptureScene {
    struct Shot {
        QString name;
        std::function<void()> prepare;
        // What the picture would lack, for a shot that has not reached its state yet (an empty text when
        // it has); the shot waits for it as for the window to settle. `root` is the scene's root item.
        std::function<QString(QQuickItem *root)> missing = {};
    };

    QString name;
    QString description;
    QUrl qml;
    int width = 800;
    QList<Shot> shots;
    // Runs once before the views are built (stores the views read when they open).
    std::function<void()> setUp = {};
    // Given to the scene's root object when it is created.
    QVariantMap properties = {};
};

namespace CaptureScenes {
const QList<CaptureScene> &all();
const CaptureScene *find(const QString &name);
} // namespace CaptureScenes
