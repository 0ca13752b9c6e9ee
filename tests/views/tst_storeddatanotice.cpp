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
        component.setData("import Ovri\nPlainContentView { width: 600; height: 400 }", QUrl());
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        auto *notice = view->findChild<QQuickItem *>("storedDataNotice");
        QVERIFY(notice);
        ChatViewModel &chat = ChatViewModel::shared();
        chat.waitForConversationsLoaded();
        QVERIFY(!notice->isVisible());

        {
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
