/*
 * Shows a clicked name as the target, then clears it by a timer tied to this object.
 */
#include "ComingSoonFlash.h"

#include <QTimer>

void ComingSoonFlash::flash(const QString &name)
{
    setTarget(name);
    QTimer::singleShot(resetAfterMs, this, [this] { setTarget(QString()); });
}

void ComingSoonFlash::setTarget(const QString &target)
{
    if (target == m_target)
        return;
    m_target = target;
    emit targetChanged();
}
