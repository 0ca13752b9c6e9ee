/*
 * Drives a ComposerState directly, with no QML loaded, against a ChatViewModel that a fresh
 * ChatModelFixture starts for each test. Most tests write text, attachments, models or the
 * generating flag into the view model and read back what ComposerState makes of them. The others
 * call its actions, or let a FileChooser's signals call them, and look for the effect in the view
 * model's messages, pending attachments and notice. Both objects look at the same view model, so
 * the order in init() and cleanup() matters.
 */
#include "app/ChatModelFixture.h"
#include "support/TestMain.h"
#include "views/chat/composer/ComposerState.h"
#include "views/chat/composer/FileChooser.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Makes only the record; no file is written. Use it where the pending list alone counts, not where
// the content is read. The last value is an upper-case UUID without braces, a hyphen and the name.
MessageAttachment attachment(const QString &name)
{
    return MessageAttachment{QUuid::createUuid(), name, AttachmentKind::file, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + "-" + name};
}
} // namespace

// What the composer offers for what the chat view model holds: the primary button's action, the field's
// placeholder and the notices it writes itself.
class ComposerStateTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ChatModelFixture> fixture;
    // Points at what the fixture's start() returned, so it is good only from init() until
    // cleanup() resets the fixture.
    ChatViewModel *vm = nullptr;
    std::unique_ptr<ComposerState> state;

private slots:
    // Qt Test runs this before each test function and again before each data row, so no text,
    // nickname or notice carries over from one row to the next.
    void init()
    {
        fixture = std::make_unique<ChatModelFixture>();
        vm = &fixture->start();
        state = std::make_unique<ComposerState>();
        state->setViewModel(vm);
    }

    // The state goes first because it was given the view model that came from the fixture.
    void cleanup()
    {
        state.reset();
        fixture.reset();
    }

    // The first three columns are set on the view model; the last three are what the state must
    // answer.
    void primaryButtonFollowsContentAndGeneration_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("generating");
        QTest::addColumn<bool>("canSend");
        QTest::addColumn<bool>("stops");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "" << false << false << false << false << false;
        QTest::newRow("only spaces and line breaks") << " \n\t \n" << false << false << false << false << false;
        QTest::newRow("text") << "  hi\n" << false << false << true << false << true;
        QTest::newRow("one attachment, no text") << "" << true << false << true << false << true;
        // Sending and being enabled part here: nothing can be sent during generation, yet the
        // button stays enabled because it now stops.
        QTest::newRow("generating with text") << "more" << false << true << false << true << true;
        QTest::newRow("generating, empty") << "" << false << true << false << true << true;
    }

    void primaryButtonFollowsContentAndGeneration()
    {
        QFETCH(QString, text);
        QFETCH(bool, pending);
        QFETCH(bool, generating);
        vm->setInputText(text);
        if (pending)
            vm->setPendingAttachments({attachment("notes.pdf")});
        vm->setIsGenerating(generating);
        QTEST(state->canSend(), "canSend");
        QTEST(state->primaryStops(), "stops");
        QTEST(state->primaryEnabled(), "enabled");
    }

    void sendStartsOnlyWhenSomethingCanBeSent()
    {
        vm->setInputText("  \n ");
        QVERIFY(!state->send());
        QVERIFY(vm->messages().isEmpty());

        // With no model set up the send pipeline answers in the chat; the composer never blocks it.
        vm->setInputText("Hello there");
        QVERIFY(state->send());
        QTRY_COMPARE(vm->messages().size(), 1);
        QVERIFY(vm->messages().first().isError);
    }

    void whileGeneratingReturnDoesNothingAndThePrimaryButtonStops()
    {
        vm->setInputText("next question");
        vm->setIsGenerating(true);
        QVERIFY(!state->send());
        QCOMPARE(vm->inputText(), QStringLiteral("next question"));

        state->primaryAction();
        // Stopping never sends what is typed.
        QCOMPARE(vm->inputText(), QStringLiteral("next question"));
        QVERIFY(vm->messages().isEmpty());
    }

    void changesAreSignalledOnlyWhenTheyHappen()
    {
        // Attached after init() has set the view model, so only the changes made below are
        // counted.
        QSignalSpy canSend(state.get(), &ComposerState::canSendChanged);
        vm->setInputText("a");
        vm->setInputText("ab");
        vm->setInputText("ab ");
        // Three edits, one signal: "a" turns the answer from false to true, while "ab" and "ab "
        // leave it true. Clearing the text turns it back and makes the second.
        QCOMPARE(canSend.count(), 1);
        vm->setInputText("");
        QCOMPARE(canSend.count(), 2);
    }

    void placeholderNamesTheSelectedModel_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("no model") << "" << "" << "Ask anything";
        // The name ends before its first colon: "llama3.2:3b" becomes "llama3.2".
        QTest::newRow("listed name cut at its colon") << "llama3.2:3b" << "" << "Ask llama3.2 anything";
        QTest::newRow("nickname cut at its colon") << "llama3.2:3b" << "Work bot: beta" << "Ask Work bot anything";
        QTest::newRow("not listed: the id") << "gone-model" << "" << "Ask gone-model anything";
        QTest::newRow("not listed, nickname") << "gone-model" << "Old friend" << "Ask Old friend anything";
    }

    void placeholderNamesTheSelectedModel()
    {
        QFETCH(QString, selected);
        QFETCH(QString, nickname);
        vm->setAvailableModels({APIModel{.id = "llama3.2:3b", .name = "llama3.2:3b"}});
        // Stored under the model's id before that model is selected. Rows with an empty nickname
        // store none, so the listed name or the id has to show.
        if (!nickname.isEmpty())
            fixture->preferences->setNickname(nickname, selected);
        vm->setSelectedModel(selected);
        QTEST(state->placeholder(), "placeholder");
    }

    void placeholderWhileModelsLoadAndSetupHintWithoutModels()
    {
        vm->setAvailableModels({});
        vm->setSelectedModel("llama3.2:3b");
        QVERIFY(state->showsSetupHint());
        vm->setIsLoadingModels(true);
        // A model is selected, but the placeholder does not name it while the list is loading.
        QCOMPARE(state->placeholder(), QStringLiteral("Ask anything"));
        vm->setAvailableModels({APIModel{.id = "llama3.2:3b", .name = "llama3.2:3b"}});
        QVERIFY(!state->showsSetupHint());
        vm->setIsLoadingModels(false);
        QCOMPARE(state->placeholder(), QStringLiteral("Ask llama3.2 anything"));
        // A nickname given later shows at once.
        fixture->preferences->setNickname("Helper", "llama3.2:3b");
        QCOMPARE(state->placeholder(), QStringLiteral("Ask Helper anything"));
    }

    void comingSoonNoticesReplaceEachOther()
    {
        state->showComingSoon("Image generation");
        // The given name is put into a fixed sentence, which is why "More tools" below is also
        // followed by "is".
        QCOMPARE(vm->composerNotice(), QStringLiteral("Image generation is coming to Ovri soon."));
        state->showComingSoon("More tools");
        QCOMPARE(vm->composerNotice(), QStringLiteral("More tools is coming to Ovri soon."));
        QVERIFY(vm->pendingAttachments().isEmpty());
    }

    void chosenFilesAreAttachedByTheirContentAndFailuresBecomeTheNotice()
    {
        QTemporaryDir folder;
        // PNG data under an extension that does not say so: only the content can lead to the image
        // kind checked below.
        QImage(8, 6, QImage::Format_RGB32).save(folder.filePath("photo.dat"), "PNG");
        FileChooser chooser;
        connect(&chooser, &FileChooser::chosen, state.get(), &ComposerState::attachChosenFile);
        connect(&chooser, &FileChooser::failed, state.get(), &ComposerState::showChooserFailure);

        // An empty URL must attach nothing; the count of exactly one after the next call covers
        // this too.
        chooser.finish(QUrl()); // closed without a file
        chooser.finish(QUrl::fromLocalFile(folder.filePath("photo.dat")));
        QTRY_COMPARE(vm->pendingAttachments().size(), 1);
        QCOMPARE(vm->pendingAttachments().first().kind, AttachmentKind::image);

        chooser.finish(QUrl("https://example.com/remote.png"));
        QCOMPARE(vm->composerNotice(), QStringLiteral("Only files on this computer can be attached."));
        chooser.fail("The folder cannot be read.");
        QCOMPARE(vm->composerNotice(), QStringLiteral("The folder cannot be read."));
        // Neither the remote URL nor the failure added to the list or took the photo from it.
        QCOMPARE(vm->pendingAttachments().size(), 1);
    }
};
OVRI_TEST(ComposerStateTest);

#include "tst_composerstate.moc"
