/*
 * Loads the root view in a real QML window and makes saving a chat fail by capping file size, then
 * waits for the notice to show the reason and to go once the cap is lifted. The chat is changed
 * through the shared ChatViewModel, so no click in the window is needed.
 */
#include "app/ChatViewModel.h"
#include "platform/UserDefaults.h"
#include "support/FileSizeLimit.h"
#include "support/TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

// The window tells while chats cannot be saved, and stops once they are.
class StoredDataNoticeTest : public QObject {
    Q_OBJECT
private slots:
    void theWindowShowsWhyChatsCannotBeSaved()
    {
        QQmlEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Ovri\n"
                          "Window { width: 600; height: 400; visible: true; RootView { anchors.fill: parent } }",
                          QUrl());
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        // The notice comes with the chat view model, after the first frame.
        QQuickItem *notice = nullptr;
        // The lookup sits inside the macro because QTRY_VERIFY evaluates it again until it gives a
        // non-null item.
        QTRY_VERIFY((notice = window->findChild<QQuickItem *>("storedDataNotice")));
        ChatViewModel &chat = ChatViewModel::shared();
        chat.waitForConversationsLoaded();
        QVERIFY(!notice->isVisible());

        {
            // The limit holds for this block alone: 3000 characters cannot fit under 1024, so the
            // save fails here, while the writes awaited after the block can succeed.
            FileSizeLimit limit(1024);
            chat.startNewChat();
            chat.appendMessage(ChatMessage{.content = QString(3000, QLatin1Char('n')), .isUser = true});
            chat.saveMessages();
            QTRY_VERIFY(notice->isVisible());
            QVERIFY2(notice->property("text").toString().startsWith("Your chats cannot be saved right now: File too large."),
                     qPrintable(notice->property("text").toString()));
        }
        chat.waitForPendingWrites();
        QVERIFY(UserDefaults::shared().flush());
        QTRY_VERIFY(!notice->isVisible());
    }
};
OVRI_TEST(StoredDataNoticeTest);

#include "tst_storeddatanotice.moc"
