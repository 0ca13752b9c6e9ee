#pragma once

#include <QColor>
#include <QString>

class QQuickTextureFactory;

// One icon of the symbol table in one colour, `side` pixels square, as items that draw it themselves hand
// it to their window's scene graph: drawn once and kept while the application runs, and, like an image's,
// one texture of it in each window, shared by every item that draws it.
QQuickTextureFactory *symbolIconTexture(const QString &symbol, const QColor &color, int side);
