#include "SettledFrame.h"

#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>

namespace {

// The value of Image.Loading and of Loader.Loading.
constexpr int loadingStatus = 2;
constexpr int pollMs = 10;

QString describe(const QObject *object)
{
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        text += " \"" + object->objectName() + '"';
    return text;
}

// An animation that comes to an end by itself: it runs a finite number of times, and so do the
// animations it groups (a pause followed by an endless wave never ends).
bool endsByItself(const QObject *animation)
{
    if (animation->property("loops").toInt() < 1)
        return false;
    for (const QObject *child : animation->children())
        if (child->inherits("QQuickAbstractAnimation") && !endsByItself(child))
            return false;
    return true;
}

// A running animation that is not run by a group it belongs to, and that will end.
bool isEndingAnimation(const QObject *object)
{
    if (!object->inherits("QQuickAbstractAnimation") || !object->property("running").toBool())
        return false;
    if (object->parent() && object->parent()->inherits("QQuickAbstractAnimation"))
        return false;
    return endsByItself(object);
}

void collectPendingObjects(const QObject *object, QStringList &pending)
{
    for (const QObject *child : object->children()) {
        if (isEndingAnimation(child))
            pending << describe(child) + " is animating";
        else if (child->inherits("QQuickTransition") && child->property("running").toBool())
            pending << describe(child) + " is running";
        if (!child->isWidgetType() && !qobject_cast<const QQuickItem *>(child))
            collectPendingObjects(child, pending);
    }
}

void collectPendingItems(const QQuickItem *item, QStringList &pending)
{
    if ((item->inherits("QQuickImageBase") || item->inherits("QQuickLoader"))
        && item->property("status").toInt() == loadingStatus)
        pending << describe(item) + " is loading " + item->property("source").toString();
    collectPendingObjects(item, pending);
    for (const QQuickItem *child : item->childItems())
        collectPendingItems(child, pending);
}

QQmlEngine *engineOf(QQuickWindow *window)
{
    if (QQmlEngine *engine = qmlEngine(window))
        return engine;
    for (QQuickItem *child : window->contentItem()->childItems())
        if (QQmlEngine *engine = qmlEngine(child))
            return engine;
    return nullptr;
}

} // namespace

SettledFrame::SettledFrame(QQuickWindow *window, std::function<void()> settled,
                           std::function<void(const QStringList &)> timedOut, int limitMs,
                           std::function<QString()> lacking)
    : QObject(window)
    , m_window(window)
    , m_settled(std::move(settled))
    , m_timedOut(std::move(timedOut))
    , m_lacking(std::move(lacking))
{
    m_poll.setInterval(pollMs);
    connect(&m_poll, &QTimer::timeout, this, &SettledFrame::check);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        m_poll.stop();
        disconnect(m_frame);
        const QStringList still = m_window ? stillPending() : QStringList{"the window is gone"};
        m_timedOut(still);
        deleteLater();
    });
    m_limit.start(limitMs);
    m_poll.start();
}

QStringList SettledFrame::pending(QQuickWindow *window)
{
    QStringList pending;
    if (QQmlEngine *engine = engineOf(window)) {
        if (QQmlIncubationController *incubation = engine->incubationController();
            incubation && incubation->incubatingObjectCount() > 0)
            pending << QStringLiteral("%1 objects are incubating").arg(incubation->incubatingObjectCount());
    }
    collectPendingItems(window->contentItem(), pending);
    return pending;
}

QStringList SettledFrame::stillPending() const
{
    QStringList still = pending(m_window);
    if (const QString lacking = m_lacking ? m_lacking() : QString(); !lacking.isEmpty())
        still << "the window does not show " + lacking + " yet";
    return still;
}

// Once nothing is pending, one more frame is drawn (it lays out and shows what arrived last); the window
// counts as settled when nothing started to load or move during that frame either.
void SettledFrame::check()
{
    if (!m_window || !stillPending().isEmpty())
        return;
    m_poll.stop();
    m_frame = connect(m_window, &QQuickWindow::frameSwapped, this, &SettledFrame::frameDrawn,
                      Qt::SingleShotConnection);
    m_window->update();
}

void SettledFrame::frameDrawn()
{
    if (!stillPending().isEmpty()) {
        m_poll.start();
        return;
    }
    m_limit.stop();
    // Called back outside the frame's own signal, so a grab of the window may draw again.
    QMetaObject::invokeMethod(this, [this] {
        m_settled();
        deleteLater();
    }, Qt::QueuedConnection);
}
