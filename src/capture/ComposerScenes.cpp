/*
 * Builds the composer's shots as deferred actions that put the shared chat view model into a given
 * state. Each action sets the messages, the draft and the pending attachments together, so nothing
 * of these carries over from an earlier shot. The sample picture and report are made and imported
 * when the first action runs, and later actions reuse the same two records.
 */
#include "ComposerScenes.h"

#include "SceneItems.h"
#include "app/ChatViewModel.h"
#include "app/AttachmentStore.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickItem>
#include <QTemporaryDir>

namespace {

// A picture and a file attached to messages of the composer scene, stored once in the scene's data folder.
struct SceneAttachments {
    MessageAttachment photo, document;
};

const SceneAttachments &sceneAttachments()
{
    // Runs once. The temporary folder is deleted when the lambda returns, so both imports have to
    // happen inside it.
    static const SceneAttachments made = [] {
        QTemporaryDir source;
        QImage photo(1600, 1000, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, 0, 1000);
        sky.setColorAt(0, QColor(0x3a, 0x7b, 0xd5));
        sky.setColorAt(1, QColor(0xf6, 0xd3, 0x65));
        painter.fillRect(photo.rect(), sky);
        painter.setBrush(QColor(0x2e, 0x5e, 0x3a));
        painter.setPen(Qt::NoPen);
        // Centred below the 1000-pixel picture: with a vertical radius of 600 its top lies at 1300
        // - 600 = 700, so the hill shows in the lower 300 rows.
        painter.drawEllipse(QPoint(500, 1300), 1000, 600);
        painter.end();
        photo.save(source.filePath("Lake at dusk.png"));
        QFile report(source.filePath("Quarterly report.pdf"));
        if (report.open(QIODevice::WriteOnly))
            report.write("%PDF-1.4\n");
        // Closing flushes the buffered bytes to disk before the import reads the file.
        report.close();
        const AttachmentStore store = AttachmentStore::shared();
        return SceneAttachments{store.importFile(source.filePath("Lake at dusk.png"), AttachmentKind::image),
                                store.importFile(report.fileName(), AttachmentKind::file)};
    }();
    return made;
}

} // namespace

QList<CaptureScene::Shot> ComposerScenes::shots()
{
    const auto showing = [](const QString &draft, bool pending) {
        // Captures by value, because the action can run after shots() has returned.
        return [=] {
            const SceneAttachments &made = sceneAttachments();
            ChatViewModel &chat = ChatViewModel::shared();
            chat.setMessages({ChatMessage{.content = "Here are the photo and the report.", .isUser = true,
                                          .attachments = {made.photo, made.document}}});
            chat.setInputText(draft);
            chat.setPendingAttachments(pending ? QList{made.photo, made.document} : QList<MessageAttachment>{});
        };
    };
    QString longDraft;
    for (int line = 1; line <= 14; ++line)
        longDraft += QStringLiteral("Line %1 of a long draft that keeps going past the height of the field.\n").arg(line);
    const auto openMenu = [] {
        if (QQuickItem *plus = SceneItems::findInWindows("composerPlusButton"))
            QMetaObject::invokeMethod(plus, "clicked");
    };
    // Gives an empty text when the row is visible and otherwise the reason, which also covers a
    // plus button that openMenu did not find.
    const auto menuMissing = [](QQuickItem *) {
        const QQuickItem *row = SceneItems::findInWindows("menuAddFiles");
        return row && row->isVisible() ? QString() : QStringLiteral("the attachment menu is not open");
    };
    return {
        {"empty", showing(QString(), false)},
        {"draft", showing(longDraft.trimmed(), false)},
        {"menu", [showing, openMenu] { showing(QString(), false)(); openMenu(); }, menuMissing},
        {"pending", showing(QStringLiteral("What stands out in these two?"), true)},
    };
}
