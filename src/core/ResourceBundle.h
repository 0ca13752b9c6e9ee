#pragma once

#include <QString>
#include <QUrl>

// The files shipped inside the program (fonts, the curated local-model catalogue, brand logos), compiled
// in as Qt resources under ":/resources".
namespace ResourceBundle {

// ":/resources". The first call checks that the resources were built in, and stops the program when they
// were not: only a broken build lacks them.
QString root();

// The file `relativePath` of the bundle, e.g. path("fonts/IBMPlexSans-Regular.ttf") for file access ...
QString path(const QString &relativePath);
// ... and url(...) for QML and image loading ("qrc:/resources/...").
QUrl url(const QString &relativePath);

} // namespace ResourceBundle
