#include "views/controls/ModalLayer.h"
#include "views/controls/ModalLayerStack.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

namespace {

// Every views test runs under this guard: once a key has been handled in a window, or a modal layer of a
// window has closed, the active window must hold its keys in a control it shows, whenever it shows one that
// could hold them. It looks once the window has settled, a moment after the last key, closing or change
// of focus (what a layer does as it goes is queued for the next turn of the event loop), and fails the
// test that is running, naming what had the keys last.
class KeysHomeGuard : public QObject {
public:
    KeysHomeGuard()
        : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeysHomeGuard::watchWindow);
        m_settled.setSingleShot(true);
        m_settled.setInterval(50);
        connect(&m_settled, &QTimer::timeout, this, &KeysHomeGuard::lookIfDue);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && qobject_cast<QQuickWindow *>(watched)) {
            const auto *key = static_cast<QKeyEvent *>(event);
            becameDue(QStringLiteral("the key %1 was handled").arg(QKeySequence(key->keyCombination()).toString()));
        }
        return false;
    }

private:
    void watchWindow(QWindow *window)
    {
        auto *quickWindow = qobject_cast<QQuickWindow *>(window);
        if (!quickWindow)
            return;
        connect(ModalLayerStack::of(quickWindow), &ModalLayerStack::layerClosed, this,
                &KeysHomeGuard::layerClosed, Qt::UniqueConnection);
        m_lastControl.clear();
        connect(quickWindow, &QQuickWindow::activeFocusItemChanged, this, &KeysHomeGuard::noteControl, Qt::UniqueConnection);
    }

    void layerClosed() { becameDue(QStringLiteral("a modal layer closed")); }

    void becameDue(const QString &cause)
    {
        m_due = true;
        m_cause = cause;
        m_dueIn = runningTest();
        m_settled.start();
    }

    static QString runningTest()
    {
        const char *test = QTest::currentTestFunction();
        return test ? QString::fromLatin1(test) + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag()) : QString();
    }

    void noteControl()
    {
        auto *window = qobject_cast<QQuickWindow *>(sender());
        if (window && holdsTheKeys(window, window->activeFocusItem()))
            m_lastControl = describe(window->activeFocusItem());
        if (m_due)
            m_settled.start();
    }

    void lookIfDue()
    {
        if (!m_due)
            return;
        m_due = false;
        auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow());
        // What a test did is judged in that test, not in the next one's window.
        const QString where = runningTest();
        if (!window || !window->isVisible() || where.isEmpty() || where != m_dueIn)
            return;
        QQuickItem *focused = window->activeFocusItem();
        if (holdsTheKeys(window, focused) || !showsAControl(window->contentItem()))
            return;
        // One report a test is enough: what follows a fault only repeats it.
        if (where == m_reported)
            return;
        m_reported = where;
        const QString message = QStringLiteral("The keys have no home: after %1 the active window's keys are in %2 "
                                               "(a control last had them: %3).")
                                    .arg(m_cause, describe(focused), m_lastControl.isEmpty() ? QStringLiteral("none") : m_lastControl);
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    }

    // A control shown and enabled that the keys reach, or a modal layer that is open, or an item of one.
    static bool holdsTheKeys(const QQuickWindow *window, const QQuickItem *item)
    {
        if (!item || item == window->contentItem() || !item->isVisible() || !item->isEnabled())
            return false;
        if (item->activeFocusOnTab() || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")
            || item->inherits("QQuickPopupItem"))
            return true;
        const auto *layer = qobject_cast<ModalLayer *>(qmlAttachedPropertiesObject<ModalLayer>(item, false));
        return layer && layer->isOpen();
    }

    // Whether any item under `root` shown and enabled is a Tab stop.
    static bool showsAControl(const QQuickItem *root)
    {
        for (const QQuickItem *child : root->childItems()) {
            if (!child->isVisible() || !child->isEnabled())
                continue;
            if (child->activeFocusOnTab() || showsAControl(child))
                return true;
        }
        return false;
    }

    static QString describe(const QQuickItem *item)
    {
        if (!item)
            return QStringLiteral("nothing");
        QString text = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(item->metaObject()->className()), item->objectName());
        if (!item->isVisible())
            text += QStringLiteral(", hidden");
        if (!item->isEnabled())
            text += QStringLiteral(", disabled");
        if (item->window() && item == item->window()->contentItem())
            text = QStringLiteral("the window's root");
        return text;
    }

    QTimer m_settled;
    bool m_due = false;
    QString m_cause;
    // The test that was running when the window's keys were last due to be looked at.
    QString m_dueIn;
    QString m_lastControl;
    QString m_reported;
};

void guardEveryTest()
{
    new KeysHomeGuard;
}

} // namespace
Q_COREAPP_STARTUP_FUNCTION(guardEveryTest)
