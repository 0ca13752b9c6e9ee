#pragma once

#include <QQuickImageProvider>
#include <functional>

// Draws one-colour SVG icons in the colour asked for, `image://<provider>/<name>/<colour>`, where the
// colour is hexadecimal without "#" (RRGGBB or AARRGGBB): the icons of the symbol table, and with another
// lookup the service marks among the shipped logos. Unknown names draw nothing.
class SymbolIconProvider : public QQuickImageProvider {
public:
    // Finds the SVG file of a name; empty when there is none.
    using PathLookup = std::function<QString(const QString &name)>;

    // The symbol table's icons.
    SymbolIconProvider();
    explicit SymbolIconProvider(PathLookup pathOf);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    PathLookup m_pathOf;
};
