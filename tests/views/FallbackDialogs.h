#pragma once

#include "QmlViewHarness.h"

#include <QDir>
#include <QFile>
#include <QQmlAbstractUrlInterceptor>
#include <QTemporaryDir>

// Qt's own (non-native) file and folder dialogs, which a window shows where no platform theme offers the
// desktop's: found by the object names of their QML and answered with clicks and keys, as a user would.
namespace FallbackDialogs {

// The first visible item under `root` for which `matches` holds.
template <typename Predicate> QQuickItem *findShown(QQuickItem *root, Predicate matches)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (matches(child))
            return child;
        if (QQuickItem *found = findShown(child, matches))
            return found;
    }
    return nullptr;
}

// The list of the dialog that is showing, nullptr while none is.
inline QQuickItem *shownList(const QmlViewHarness &harness)
{
    return findShown(harness.window()->contentItem(), [](QQuickItem *item) {
        return item->objectName() == "fileDialogListView" || item->objectName() == "folderDialogListView";
    });
}

// The row of the shown dialog's list that stands for `fileName`.
inline QQuickItem *entry(const QmlViewHarness &harness, const QString &fileName)
{
    return findShown(shownList(harness), [&](QQuickItem *item) {
        return item->objectName().contains("DialogDelegate") && item->property("fileName").toString() == fileName;
    });
}

// The shown dialog's button that reads `text`.
inline QQuickItem *button(const QmlViewHarness &harness, const QString &text)
{
    return findShown(harness.window()->contentItem(), [&](QQuickItem *item) {
        return item->inherits("QQuickAbstractButton") && item->property("text").toString() == text;
    });
}

// The name field of the shown save dialog.
inline QQuickItem *fileNameField(const QmlViewHarness &harness)
{
    return findShown(harness.window()->contentItem(),
                     [](QQuickItem *item) { return item->objectName() == "fileNameTextField"; });
}

// Double-clicks the row of `fileName` in the shown dialog's list. The list reads its folder in the background
// and builds its rows anew when that is done, so the row is looked up again right before the click.
inline void doubleClick(QmlViewHarness &harness, const QString &fileName)
{
    QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(harness.window()) && entry(harness, fileName));
    const QPoint middle = QmlViewHarness::middleInScene(entry(harness, fileName)).toPoint();
    QTest::mouseDClick(harness.window(), Qt::LeftButton, {}, middle);
}

// Stands in for a machine where Qt's own file dialog cannot load (one set up without a module it imports):
// the engine it is given finds, in place of that dialog's QML, one that imports a module no machine has.
class UnloadableFileDialog : public QQmlAbstractUrlInterceptor {
public:
    explicit UnloadableFileDialog(QQmlEngine &engine)
    {
        QFile broken(m_dir.filePath("FileDialog.qml"));
        if (broken.open(QIODevice::WriteOnly))
            broken.write("import Qt.labs.notinstalled\nimport QtQuick\nItem {}\n");
        engine.addUrlInterceptor(this);
    }

    QUrl intercept(const QUrl &url, DataType) override
    {
        return url.path().endsWith("/Dialogs/quickimpl/qml/FileDialog.qml") ? QUrl::fromLocalFile(m_dir.filePath("FileDialog.qml"))
                                                                              : url;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace FallbackDialogs
