// Usage: composer_probe
// Shows the chat composer of the shared chat view model in a window of its own and reports on stdout, one
// line each:
//   ready                   once the message field has the keyboard
//   state {JSON}            whenever the text, the messages or the pending attachments change: the text,
//                           the number of messages and the kind of each pending attachment
//   at NAME X Y | at NAME none   for each line "where NAME" read on stdin: the screen point in the middle
//                           of the visible item of that object name
#include "app/ChatViewModel.h"
#include "views/controls/ViewImageProviders.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(OvriPlugin)

namespace {
void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

void reportState(const ChatViewModel &chat)
{
    QJsonArray kinds;
    for (const MessageAttachment &attachment : chat.pendingAttachments())
        kinds.append(attachment.kind == AttachmentKind::image ? "image" : "file");
    const QJsonObject state{{"text", chat.inputText()}, {"messages", chat.messages().size()}, {"pending", kinds}};
    say("state " + QJsonDocument(state).toJson(QJsonDocument::Compact));
}

QQuickItem *visibleItemNamed(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem *found = visibleItemNamed(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Ovri");
    QGuiApplication::setOrganizationName("Ovri");
    ChatViewModel &chat = ChatViewModel::shared();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    addViewImageProviders(engine);
    engine.loadData("import QtQuick\nimport Ovri\n"
                    "Window { width: 700; height: 560; visible: true; color: Theme.colors.backgroundPrimary\n"
                    "  ChatComposer { x: 24; y: 260; width: 652; viewModel: ChatViewModel; fileChooser: FileChooser {} } }");
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;

    QObject::connect(window, &QQuickWindow::activeFocusItemChanged, &app, [window] {
        static bool ready = false;
        if (!ready && window->activeFocusItem() && window->activeFocusItem()->objectName() == "messageEditor") {
            ready = true;
            say("ready");
        }
    });
    for (auto signal : {&ChatViewModel::inputTextChanged, &ChatViewModel::messagesChanged,
                        &ChatViewModel::pendingAttachmentsChanged})
        QObject::connect(&chat, signal, &app, [&chat] { reportState(chat); });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [window, &input] {
        char buffer[256];
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer - 1);
        if (read <= 0) {
            input.setEnabled(false);
            return;
        }
        for (const QByteArray &line : QByteArray(buffer, read).split('\n')) {
            if (!line.startsWith("where "))
                continue;
            const QString name = QString::fromUtf8(line.mid(6)).trimmed();
            QQuickItem *item = visibleItemNamed(window->contentItem(), name);
            if (!item) {
                say("at " + name.toUtf8() + " none");
                continue;
            }
            const QPoint centre = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
            say(QStringLiteral("at %1 %2 %3").arg(name).arg(centre.x()).arg(centre.y()).toUtf8());
        }
    });
    return app.exec();
}
