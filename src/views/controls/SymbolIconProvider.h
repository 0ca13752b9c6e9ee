#pragma once

#include <QQuickImageProvider>

// Draws the icons of the symbol table in one colour for `image://symbols/<symbol>/<colour>`, where the
// colour is hexadecimal without "#" (RRGGBB or AARRGGBB). Unknown symbols draw nothing.
class SymbolIconProvider : public QQuickImageProvider {
public:
    SymbolIconProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
