#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>

// The named scenes of scripts/screenshot: each is a QML file of views shown with real content, and one or
// more shots of it (a file name part and what to set before the picture is taken). A view issue adds its
// scenes to the table in Scenes.cpp.
struct CaptureScene {
    struct Shot {
        QString name;
        std::function<void()> prepare;
    };

    QString name;
    QString description;
    QUrl qml;
    int width = 800;
    QList<Shot> shots;
};

namespace CaptureScenes {
const QList<CaptureScene> &all();
const CaptureScene *find(const QString &name);
} // namespace CaptureScenes
