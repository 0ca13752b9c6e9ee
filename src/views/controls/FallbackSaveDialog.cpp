/*
 * Checks the Save button again whenever the typed text or the button's own enabled state changes.
 */
#include "views/controls/FallbackSaveDialog.h"

#include <QQuickItem>

FallbackSaveDialog::FallbackSaveDialog(QQuickItem *nameField, QQuickItem *save)
    : QObject(nameField)
    , m_nameField(nameField)
    , m_save(save)
{
    connect(nameField, SIGNAL(textChanged()), this, SLOT(keepSaveEnabled()));
    // Enabling Save in the slot emits this signal again; the second call finds the button enabled
    // and stops.
    connect(save, &QQuickItem::enabledChanged, this, &FallbackSaveDialog::keepSaveEnabled);
    keepSaveEnabled();
}

void FallbackSaveDialog::keepSaveEnabled()
{
    if (m_save && !m_save->isEnabled() && !m_nameField->property("text").toString().isEmpty())
        m_save->setEnabled(true);
}
