#include "views/controls/FallbackDialog.h"

#include "views/controls/AccessibleAttached.h"
#include "views/controls/FallbackSaveDialog.h"
#include "views/controls/ModalLayer.h"

#include <QKeyEvent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// QPlatformDialogHelper::Open (its header is not public): the accept button of Qt's own file dialog,
// whatever its label says.
constexpr int openStandardButton = 0x00002000;

template <typename Predicate> QQuickItem *firstItemUnder(QQuickItem *root, Predicate matches)
{
    for (QQuickItem *child : root->childItems()) {
        if (matches(child))
            return child;
        if (QQuickItem *found = firstItemUnder(child, matches))
            return found;
    }
    return nullptr;
}

QQuickItem *acceptButtonOf(QQuickItem *buttonBox)
{
    QQuickItem *button = nullptr;
    QMetaObject::invokeMethod(buttonBox, "standardButton", QGenericReturnArgument("QQuickAbstractButton*", &button),
                              QGenericArgument("QPlatformDialogHelper::StandardButton", &openStandardButton));
    return button;
}

// Qt's dialog names neither its name field nor its up button for screen readers: the field is named by the
// label shown before it, the button by where it goes.
void nameForScreenReaders(QQuickItem *shown, QQuickItem *nameField)
{
    if (nameField) {
        const QList<QQuickItem *> siblings = nameField->parentItem()->childItems();
        const qsizetype at = siblings.indexOf(nameField);
        if (at > 0)
            accessibleAttached(nameField)->setName(siblings.at(at - 1)->property("text").toString());
    }
    const QQuickItem *path = firstItemUnder(shown, [](QQuickItem *item) { return item->inherits("QQuickFolderBreadcrumbBar"); });
    if (auto *up = path ? path->property("upButton").value<QObject *>() : nullptr)
        accessibleAttached(up)->setName(QStringLiteral("Parent folder"));
}

// What a click on `button` does.
void press(QQuickItem *button)
{
    QMetaObject::invokeMethod(button, "clicked");
}

} // namespace

void FallbackDialog::adoptShown(QWindow *window)
{
    auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    if (!quickWindow)
        return;
    for (QObject *dialog : quickWindow->children()) {
        if (!dialog->inherits("QQuickFileDialogImpl") && !dialog->inherits("QQuickFolderDialogImpl"))
            continue;
        if (dialog->findChild<FallbackDialog *>(QString(), Qt::FindDirectChildrenOnly))
            continue;
        // A popup draws its content in an item of its own, the content item's parent.
        const auto *content = dialog->property("contentItem").value<QQuickItem *>();
        if (QQuickItem *shown = content ? content->parentItem() : nullptr)
            new FallbackDialog(dialog, shown);
    }
}

FallbackDialog::FallbackDialog(QObject *dialog, QQuickItem *shown)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_shown(shown)
{
    m_buttonBox = firstItemUnder(shown, [](QQuickItem *item) { return item->inherits("QQuickDialogButtonBox"); });
    m_accept = m_buttonBox ? acceptButtonOf(m_buttonBox) : nullptr;
    m_nameField = firstItemUnder(shown, [](QQuickItem *item) { return item->objectName() == "fileNameTextField"; });
    if (m_nameField && m_accept)
        new FallbackSaveDialog(m_nameField, m_accept);
    nameForScreenReaders(shown, m_nameField);

    // Nothing behind takes a click, and a click there no longer closes the dialog; Escape is the modal
    // layer's.
    dialog->setProperty("modal", true);
    QQmlProperty::write(dialog, QStringLiteral("closePolicy"), 0);
    dialog->setProperty("focus", true);
    m_layer = new ModalLayer(dialog);
    connect(m_layer, &ModalLayer::escapePressed, dialog, [dialog] { QMetaObject::invokeMethod(dialog, "reject"); });
    connect(dialog, SIGNAL(visibleChanged()), this, SLOT(followVisibility()));
    shown->installEventFilter(this);
    followVisibility();
}

void FallbackDialog::followVisibility()
{
    const bool open = m_dialog->property("visible").toBool();
    m_layer->setOpen(open);
    // A save dialog opens with the keys in its name field, ready for the name; another one (whose name
    // field is hidden) on itself.
    QQuickItem *first = m_nameField && m_nameField->isVisible() ? m_nameField.get() : m_shown.get();
    if (open && first)
        first->forceActiveFocus(Qt::PopupFocusReason);
}

bool FallbackDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Keys reach the dialog's own item when the focused control inside it left them.
    if (watched == m_shown && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && returnPressed())
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool FallbackDialog::returnPressed()
{
    QQuickItem *focused = m_shown->window() ? m_shown->window()->activeFocusItem() : nullptr;
    if (!focused)
        return false;
    // The field has just handed what was typed to the dialog.
    if (focused == m_nameField) {
        if (m_accept && m_accept->isEnabled())
            press(m_accept);
        return true;
    }
    if (m_buttonBox && m_buttonBox->isAncestorOf(focused) && focused->inherits("QQuickAbstractButton")) {
        press(focused);
        return true;
    }
    return false;
}
