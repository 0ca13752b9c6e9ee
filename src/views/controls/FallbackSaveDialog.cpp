#include "views/controls/FallbackSaveDialog.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// QPlatformDialogHelper::Open (its header is not public): the accept button of Qt's own file dialog,
// whatever its label says.
constexpr int openStandardButton = 0x00002000;

QQuickItem *fallbackItemNamed(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = fallbackItemNamed(child, name))
            return found;
    }
    return nullptr;
}

// The accept button of the dialog whose footer holds `nameField`.
QQuickItem *acceptButtonBeside(QQuickItem *nameField)
{
    for (QQuickItem *sibling : nameField->parentItem()->childItems()) {
        if (!sibling->inherits("QQuickDialogButtonBox"))
            continue;
        QQuickItem *button = nullptr;
        QMetaObject::invokeMethod(sibling, "standardButton", QGenericReturnArgument("QQuickAbstractButton*", &button),
                                  QGenericArgument("QPlatformDialogHelper::StandardButton", &openStandardButton));
        return button;
    }
    return nullptr;
}

} // namespace

void FallbackSaveDialog::takeTypedNames(QWindow *window)
{
    auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    if (!quickWindow)
        return;
    for (QObject *dialog : quickWindow->children()) {
        if (!dialog->inherits("QQuickFileDialogImpl"))
            continue;
        const auto *content = dialog->property("contentItem").value<QQuickItem *>();
        QQuickItem *shown = content ? content->parentItem() : nullptr;
        QQuickItem *nameField = shown ? fallbackItemNamed(shown, QStringLiteral("fileNameTextField")) : nullptr;
        if (!nameField || nameField->findChild<FallbackSaveDialog *>(QString(), Qt::FindDirectChildrenOnly))
            continue;
        if (QQuickItem *save = acceptButtonBeside(nameField))
            new FallbackSaveDialog(nameField, save);
    }
}

FallbackSaveDialog::FallbackSaveDialog(QQuickItem *nameField, QQuickItem *save)
    : QObject(nameField)
    , m_nameField(nameField)
    , m_save(save)
{
    connect(nameField, SIGNAL(textChanged()), this, SLOT(keepSaveEnabled()));
    connect(save, &QQuickItem::enabledChanged, this, &FallbackSaveDialog::keepSaveEnabled);
    keepSaveEnabled();
}

void FallbackSaveDialog::keepSaveEnabled()
{
    if (m_save && !m_save->isEnabled() && !m_nameField->property("text").toString().isEmpty())
        m_save->setEnabled(true);
}
