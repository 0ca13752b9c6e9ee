/*
 * Translates the symbol names used by the interface into resource paths of SVG icons. One static
 * hash holds the pairs: resourcePath looks a name up in it and hands the matching file name to
 * ResourceBundle, while symbols lists the names it knows. Nothing here changes the hash once it is
 * built, so the two functions can be called in either order. A new icon needs a pair in the table
 * and an SVG of that file name under icons/ in the resources; the table itself does not check that
 * the file exists.
 */
#include "app/SymbolIcons.h"

#include "core/ResourceBundle.h"

#include <QHash>

namespace {
// Symbol name → Lucide file name (without ".svg").
const QHash<QString, QString> &table()
{
    // Built on the first call and kept for the rest of the run; C++ initialises a function-local
    // static once even when threads race to it. Several symbols may share a file, as bolt.fill and
    // bolt.circle.fill both give zap, so a file name does not lead back to one symbol. Keep the
    // keys unique: QHash holds one value per key, so a repeated name would silently lose one of
    // its files. Names match exactly: star gives star and star.fill gives star-filled, with no
    // fallback between them. The group comments only help readers; a name in one group serves
    // callers everywhere.
    static const QHash<QString, QString> icons{
        {"xmark", "x"},
        {"circle.dashed", "circle-dashed"},
        {"arrow.down.circle", "circle-arrow-down"},
        {"bubble.left.fill", "message-square"},
        {"slider.horizontal.3", "sliders-horizontal"},
        {"shippingbox", "package"},
        {"minus", "minus"},
        {"arrow.up.left.and.arrow.down.right", "maximize-2"},
        {"arrow.down.right.and.arrow.up.left", "minimize-2"},
        {"doc.on.doc", "copy"},
        {"checkmark", "check"},
        // Fallback symbols of the provider brands.
        {"sparkles", "sparkles"},
        {"a.circle.fill", "circle-letter-a"},
        {"g.circle.fill", "circle-letter-g"},
        {"drop.triangle.fill", "triangle"},
        {"infinity", "infinity"},
        {"wind", "wind"},
        {"q.circle.fill", "circle-letter-q"},
        {"z.circle.fill", "circle-letter-z"},
        {"moon.fill", "moon"},
        {"waveform", "audio-waveform"},
        {"hexagon.fill", "hexagon"},
        {"n.circle.fill", "circle-letter-n"},
        {"dot.scope", "focus"},
        {"stairs", "chart-no-axes-column-increasing"},
        {"hare.fill", "rabbit"},
        {"a.square.fill", "square-letter-a"},
        {"drop.fill", "droplet"},
        {"m.circle.fill", "circle-letter-m"},
        {"c.circle.fill", "circle-letter-c"},
        {"j.circle.fill", "circle-letter-j"},
        {"d.circle.fill", "circle-letter-d"},
        {"r.circle.fill", "circle-letter-r"},
        {"pencil.circle.fill", "pencil"},
        {"y.circle.fill", "circle-letter-y"},
        {"i.circle.fill", "circle-letter-i"},
        {"drop.circle.fill", "droplets"},
        {"b.circle.fill", "circle-letter-b"},
        {"bolt.circle.fill", "zap"},
        {"m.square.fill", "square-letter-m"},
        {"s.circle.fill", "circle-letter-s"},
        {"t.circle.fill", "circle-letter-t"},
        {"graduationcap.fill", "graduation-cap"},
        {"l.circle.fill", "circle-letter-l"},
        {"cpu", "cpu"},
        {"u.circle.fill", "circle-letter-u"},
        {"bolt.fill", "zap"},
        {"arrow.triangle.branch", "git-branch"},
        {"link", "link"},
        {"flame.fill", "flame"},
        {"brain", "brain"},
        // Provider settings pages.
        {"arrow.clockwise", "refresh-cw"},
        {"plus", "plus"},
        {"star", "star"},
        {"star.fill", "star-filled"},
        {"square.and.pencil", "square-pen"},
        {"trash", "trash-2"},
        {"eye", "eye"},
        {"lock.fill", "lock"},
        {"pencil", "pencil"},
        {"chevron.up.chevron.down", "chevrons-up-down"},
        {"checkmark.circle.fill", "circle-check"},
        {"exclamationmark.triangle.fill", "triangle-alert"},
        {"arrow.down.circle.fill", "circle-arrow-down"},
        {"chevron.right", "chevron-right"},
        // Replies: tool chips, file cards, tool results, reasoning and the actions under a reply.
        {"play.fill", "play-filled"},
        {"bolt.horizontal.circle", "plug-zap"},
        {"magnifyingglass", "search"},
        {"list.bullet", "list"},
        {"terminal", "terminal"},
        {"exclamationmark.triangle", "triangle-alert"},
        {"hand.thumbsup", "thumbs-up"},
        {"hand.thumbsup.fill", "thumbs-up-filled"},
        {"hand.thumbsdown", "thumbs-down"},
        {"hand.thumbsdown.fill", "thumbs-down-filled"},
        {"globe", "globe"},
        {"paintbrush", "paintbrush"},
        {"chevron.left.forwardslash.chevron.right", "code"},
        {"curlybraces", "braces"},
        {"doc.text", "file-text"},
        {"doc", "file"},
        {"photo", "image"},
        {"tablecells", "table"},
        // Model picker and model comparison.
        {"gearshape.fill", "settings"},
        {"chevron.down", "chevron-down"},
        {"laptopcomputer", "laptop"},
        {"eyeglasses", "glasses"},
        {"clock", "clock"},
        {"number", "hash"},
        {"text.quote", "text-quote"},
        {"rectangle.split.2x1", "columns-2"},
        // Settings list and general settings pages.
        {"gearshape", "settings"},
        {"puzzlepiece.extension", "puzzle"},
        {"desktopcomputer", "monitor"},
        {"server.rack", "server"},
        {"paintpalette", "palette"},
        {"keyboard", "keyboard"},
        {"chart.bar", "chart-column"},
        // Statistics page.
        {"chart.bar.fill", "chart-column"},
        {"calendar", "calendar"},
        {"dollarsign.circle", "circle-dollar-sign"},
        {"shippingbox.fill", "package"},
        {"cpu.fill", "cpu"},
        {"memorychip.fill", "memory-stick"},
        {"arrow.counterclockwise", "rotate-ccw"},
        {"arrow.up.right", "arrow-up-right"},
        {"folder", "folder"},
        {"key.fill", "key-round"},
        {"paperplane.fill", "send"},
        {"internaldrive.fill", "hard-drive"},
        {"checkmark.shield", "shield-check"},
        {"square.and.arrow.up", "share"},
        // The workspace panel.
        {"folder.fill", "folder-filled"},
        {"folder.badge.gearshape", "folder-cog"},
        {"stop.fill", "square-filled"},
        {"square.and.arrow.down", "download"},
        // Sidebar, search palette, share sheet and projects pages.
        {"sidebar.left", "panel-left"},
        {"folder.badge.plus", "folder-plus"},
        {"cube", "box"},
        {"ellipsis", "ellipsis"},
        {"pin", "pin"},
        {"pin.slash", "pin-off"},
        {"chevron.left", "chevron-left"},
        {"message", "message-square"},
        {"circle", "circle"},
        {"bird", "bird"},
        {"briefcase", "briefcase"},
        {"bubble.left.and.bubble.right", "messages-square"},
        {"doc.plaintext", "file-text"},
        // The composer and its attachments.
        {"arrow.up", "arrow-up"},
        {"paperclip", "paperclip"},
        {"doc.on.clipboard", "clipboard-paste"},
        {"lightbulb", "lightbulb"},
        {"binoculars", "binoculars"},
        {"bag", "shopping-bag"},
        {"doc.fill", "file"},
        {"xmark.circle.fill", "circle-x"},
        {"info.circle", "info"},
        // The computer-control settings page.
        {"macwindow.on.rectangle", "app-window"},
        {"hand.raised.fill", "hand"},
        {"trash.fill", "trash-2"},
        {"lock.shield.fill", "shield"},
        {"doc.text.magnifyingglass", "file-search"},
        // The image providers page.
        {"cloud", "cloud"},
        {"plus.circle.fill", "circle-plus"},
    };
    // The static outlives the call, so handing out a reference is valid and spares copying the
    // table at each lookup.
    return icons;
}
} // namespace

// Builds the path from the file name found in the table: bubble.left.fill gives message-square, so
// ResourceBundle::path is asked for icons/message-square.svg. A name the table lacks returns an
// empty string without reaching ResourceBundle, so a caller can test for that before loading an
// icon.
QString SymbolIcons::resourcePath(const QString &symbolName)
{
    const auto file = table().constFind(symbolName);
    // Both iterators come from the same hash object, which comparing them requires. The stored
    // value has no extension, so it is added here.
    return file == table().constEnd() ? QString() : ResourceBundle::path("icons/" + *file + ".svg");
}

// Returns a separate list of the keys, each name once, so a caller may change it without touching
// the table. QHash keeps no order and its order may differ between runs; sort the list where a
// stable order matters.
QStringList SymbolIcons::symbols()
{
    return table().keys();
}
