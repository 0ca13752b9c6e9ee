/*
 * Drives a real TextEdit in a shown window with simulated key presses and checks what the key
 * filter attached to it does, then checks the height calculation on its own. Each key test runs on
 * the window, editor and filter that init() builds, sends its keys to the window, and reads two
 * results: how often sendRequested was emitted and what the editor's text became. The height test
 * calls a plain function with text, width and font, and touches none of those shared objects.
 */
#include "app/AppFont.h"
#include "support/TestMain.h"
#include "views/chat/composer/EnterToSendKeyFilter.h"
#include "views/chat/composer/MessageFieldMetrics.h"

#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Return and Enter send, Shift with either adds a line, and an input method's composition keeps Return to
// itself; the field's height follows its text between one line and 220.
class MessageFieldKeysTest : public QObject {
    Q_OBJECT
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *editor = nullptr;
    std::unique_ptr<EnterToSendKeyFilter> filter;

private slots:
    // Qt Test runs this before each test function and again for each data row, so a row never sees
    // text left by the one before. A failed check here keeps that test from running.
    void init()
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(400, 200);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nTextEdit { width: 380; height: 180; text: \"Hello\"; wrapMode: TextEdit.Wrap }",
                          QUrl());
        editor = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(editor, qPrintable(component.errorString()));
        editor->setParentItem(window->contentItem());
        filter = std::make_unique<EnterToSendKeyFilter>();
        filter->setEditor(editor);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        editor->forceActiveFocus();
        // Keys sent to the window go to the item with active focus, so a test that started sooner
        // could lose its key press.
        QTRY_VERIFY(editor->hasActiveFocus());
        // Position 5 is the end of "Hello", so added text lands after it, as the expected
        // "Hello\nx" relies on.
        editor->setProperty("cursorPosition", 5);
    }

    void cleanup()
    {
        // The filter goes first, while the window showing its editor still exists.
        filter.reset();
        window.reset();
    }

    void returnAndEnterSendWhateverTheOtherModifiers_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // A keypad press carries KeypadModifier, so a filter that accepted only unmodified keys
        // would fail this row.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::newRow("Alt+Return") << int(Qt::Key_Return) << int(Qt::AltModifier);
    }

    void returnAndEnterSendWhateverTheOtherModifiers()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QSignalSpy sent(filter.get(), &EnterToSendKeyFilter::sendRequested);
        QTest::keyClick(window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(sent.count(), 1);
        // Unchanged text shows that the key was not also handled as a line break.
        QCOMPARE(editor->property("text").toString(), QStringLiteral("Hello"));
    }

    void shiftAddsALineBreak_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Shift+Return") << int(Qt::Key_Return);
        QTest::newRow("Shift+Enter") << int(Qt::Key_Enter);
    }

    void shiftAddsALineBreak()
    {
        QFETCH(int, key);
        QSignalSpy sent(filter.get(), &EnterToSendKeyFilter::sendRequested);
        QTest::keyClick(window.get(), Qt::Key(key), Qt::ShiftModifier);
        // The typed letter shows that the cursor moved to the new line.
        QTest::keyClick(window.get(), 'x');
        QCOMPARE(editor->property("text").toString(), QStringLiteral("Hello\nx"));
        QCOMPARE(sent.count(), 0);
    }

    void returnDuringCompositionCommitsItAndSendsNothing()
    {
        // No input method can be driven here: the editor is put into composition as one would do it.
        QInputMethodEvent composing(QStringLiteral("にほ"), {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 2, 1)});
        // Composed text stays out of the text property until it is committed.
        QCoreApplication::sendEvent(editor, &composing);
        QVERIFY(editor->property("inputMethodComposing").toBool());

        QSignalSpy sent(filter.get(), &EnterToSendKeyFilter::sendRequested);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(editor->property("text").toString(), QStringLiteral("Helloにほ"));
        QVERIFY(!editor->property("inputMethodComposing").toBool());

        // Once composed, Return sends again.
        QTest::keyClick(window.get(), Qt::Key_Return);
        // The spy was still at 0 after the first Return, so this 1 comes from the second press
        // alone.
        QCOMPARE(sent.count(), 1);
    }

    void heightGrowsWithTheTextBetweenOneLineAndItsLimit()
    {
        const QFont font = AppFont::sansNSFont(16, QFont::Normal);
        using MessageFieldMetrics::heightFor;
        QCOMPARE(heightFor(QString(), 600, font), 46.0);
        QCOMPARE(heightFor(QStringLiteral("   "), 600, font), 46.0);
        const qreal twoLines = heightFor(QStringLiteral("one\ntwo"), 600, font);
        const qreal threeLines = heightFor(QStringLiteral("one\ntwo\nthree"), 600, font);
        // Staying under 220 matters: at the limit, the trailing-break comparison below would pass
        // for any long text.
        QVERIFY(twoLines > 46 && threeLines > twoLines && threeLines < 220);
        QCOMPARE(heightFor(QStringLiteral("one\ntwo\n"), 600, font), threeLines); // a trailing break is a line
        // 40 breaks make 41 lines, well past the limit.
        QCOMPARE(heightFor(QString(40, QLatin1Char('\n')), 600, font), 220.0);
        // A long line wraps (a word longer than a line too); a narrow field is measured at 120.
        const QString longWord(400, QLatin1Char('w'));
        QVERIFY(heightFor(longWord, 600, font) > twoLines);
        QCOMPARE(heightFor(QStringLiteral("a few words here"), 40, font), heightFor(QStringLiteral("a few words here"), 132, font));
        // Here the limit is reached by wrapping alone, without a line break.
        QCOMPARE(heightFor(QString(10000, QLatin1Char('x')), 600, font), 220.0);
    }
};
OVRI_TEST(MessageFieldKeysTest);

#include "tst_messagefieldkeys.moc"
