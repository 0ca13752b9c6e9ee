#pragma once

#include "views/controls/AccessibleItems.h"
#include "views/controls/ViewImageProviders.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <memory>

// Shows QML of the Ovri module in a window of its own, offscreen, and finds its items by object name,
// popups included (their items live in the window's overlay).
class QmlViewHarness {
public:
    QmlViewHarness()
    {
        m_engine.addImportPath("qrc:/qt/qml");
        addViewImageProviders(m_engine);
        installAccessibleItems();
    }

    // How the shown item is sized: to the window's size, to the window's width with the height the item
    // gives itself, or not at all.
    enum class Fit { WindowSize, WindowWidth, None };

    QQmlEngine &engine() { return m_engine; }
    QQuickWindow *window() const { return m_window.get(); }

    // Shows `qml` in a window of `size`, the item sized as `fit` says, with `properties` set before it is
    // completed; nullptr when it cannot be built.
    QQuickItem *show(const QByteArray &qml, const QVariantMap &properties = {}, QSize size = {900, 700},
                     Fit fit = Fit::WindowSize)
    {
        m_item.reset();
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(size);
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Ovri\n" + qml, QUrl("qrc:/harness.qml"));
        m_item.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
        if (!m_item) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        m_item->setParentItem(m_window->contentItem());
        if (fit == Fit::WindowSize)
            m_item->setSize(size);
        else if (fit == Fit::WindowWidth)
            m_item->setWidth(size.width());
        m_window->show();
        m_window->requestActivate(); // keys go to the active window only
        if (!QTest::qWaitForWindowExposed(m_window.get()) || !QTest::qWaitForWindowActive(m_window.get()))
            return nullptr;
        return m_item.get();
    }

    // The first item named `name` under the window's content, the overlay of popups included.
    QQuickItem *item(const QString &name) const { return find(m_window->contentItem(), name); }

    QPoint centreOf(const QString &name) const
    {
        const QQuickItem *found = item(name);
        return found ? middleInScene(found).toPoint() : QPoint();
    }

    // Types `text` into the item that has the keyboard focus, key by key.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }

    // Clicks the middle of the item named `name` once the window's pending layout has run: a sheet that has
    // just opened places its content only then, and a click before it misses.
    void click(const QString &name) { click(item(name)); }

    // Clicks the middle of `target` once the window's pending layout has run (a row that an earlier click
    // opened moves the rows below it only then) and no clipping item hides that point any more (a row that
    // is still opening shows its lower part only as it ends, however long a busy machine takes over it).
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(m_window.get()) && middleIsShown(target));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, middleInScene(target).toPoint());
    }

    // Moves the pointer to the window's far corner, where it is over nothing, and returns that point once the
    // window has settled.
    QPoint movePointerAway()
    {
        const QPoint away(m_window->width() - 2, m_window->height() - 2);
        // A move to where the last test left the pointer would not reach this window, which may have been
        // told of the pointer elsewhere as it was shown.
        QTest::mouseMove(m_window.get(), away - QPoint(1, 1));
        QTest::mouseMove(m_window.get(), away);
        if (!QQuickTest::qWaitForPolish(m_window.get()))
            qWarning("the window did not settle");
        return away;
    }

    // Drags the pointer `length` to the right from `from` in `host`, then away; returns what the selectable
    // text `selectableName` in `host` then holds, once it is copied with the keys and found on the clipboard
    // (empty when it is not).
    QString selectAndCopy(QQuickItem *host, const char *selectableName, QPoint from, int length, QPoint away)
    {
        QQuickWindow *window = m_window.get();
        const QPoint start = host->mapToScene(from).toPoint();
        const QPoint end = start + QPoint(length, 0);
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QTest::mouseMove(window, end);
        QTest::mouseRelease(window, Qt::LeftButton, {}, end);
        QTest::mouseMove(window, away);
        QQuickItem *selectable = find(host, selectableName);
        if (!selectable)
            return {};
        const QString selected = selectable->property("selectedText").toString();
        QGuiApplication::clipboard()->setText("before");
        QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text() == selected ? selected : QString();
    }

    static QPointF middleInScene(const QQuickItem *item)
    {
        return item->mapToScene({item->width() / 2, item->height() / 2});
    }

    // Whether the middle of `item` lies inside every clipping item that holds it, where a click reaches it.
    static bool middleIsShown(const QQuickItem *item)
    {
        const QPointF middle = middleInScene(item);
        for (const QQuickItem *holder = item->parentItem(); holder; holder = holder->parentItem()) {
            if (holder->clip() && !holder->contains(holder->mapFromScene(middle)))
                return false;
        }
        return true;
    }

    // The first item named `name` under `root` (nullptr when root is).
    static QQuickItem *find(QQuickItem *root, const QString &name)
    {
        if (!root)
            return nullptr;
        for (QQuickItem *child : root->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem *found = find(child, name))
                return found;
        }
        return nullptr;
    }

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_item;
};
