#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "app/AppearanceSettings.h"
#include "app/ThemeColors.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/chat/CursorBlink.h"
#include "views/chat/MarkdownBlockModel.h"
#include "views/controls/Theme.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPointer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QTest>
#include <QTextDocument>
#include <QTextTable>
#include <QtMath>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>
#include <QQuickTextDocument>

namespace {

// Receives the addresses the desktop is asked to open (in place of a browser).
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class MarkdownViewsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::unique_ptr<QmlViewHarness> harness;

    // Shows `qml` (a view of the Ovri module, with its properties) as wide as its window and returns it
    // once drawn.
    QQuickItem *show(const QByteArray &qml)
    {
        return harness->show(qml, {}, {600, 900}, QmlViewHarness::Fit::WindowWidth);
    }

    // The lines drawn across a table's panel in `drawn`, found down the pixel column `x` from `top` to
    // `bottom`: the first pixel row of each run of another colour than the panel's, and its colour.
    static QList<std::pair<int, QColor>> drawnDividers(const QImage &drawn, int x, int top, int bottom, const QColor &panel)
    {
        QList<std::pair<int, QColor>> lines;
        bool inLine = false;
        for (int y = top; y < bottom; ++y) {
            const QColor pixel = drawn.pixelColor(x, y);
            if (!near(pixel, panel) && !inLine)
                lines.append({y, pixel});
            inLine = !near(pixel, panel);
        }
        return lines;
    }

    // The grid of "| a | b |", "|--|--:|", "| 1 |", "| 1 | 2 | 3 |" in one text: every row padded or cut to
    // the two headers, the second column trailing, the header semibold in the primary colour, a strong
    // divider under it, a subtle one between rows and none under the last.
    static void checkTableGrid(QQuickItem *table)
    {
        QTextDocument *document = table->property("textDocument").value<QQuickTextDocument *>()->textDocument();
        QTextTable *grid = nullptr;
        for (QTextFrame *frame : document->rootFrame()->childFrames())
            grid = grid ? grid : qobject_cast<QTextTable *>(frame);
        QVERIFY(grid);
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->columns(), 2);
        const auto text = [grid](int row, int column) {
            const QTextTableCell cell = grid->cellAt(row, column);
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            return cursor.selectedText();
        };
        QCOMPARE(text(0, 0), QString("a"));
        QCOMPARE(text(1, 0), QString("1"));
        QCOMPARE(text(1, 1), QString());
        QCOMPARE(text(2, 1), QString("2"));
        QVERIFY(grid->cellAt(2, 1).firstCursorPosition().blockFormat().alignment() & Qt::AlignRight);
        QVERIFY(grid->cellAt(2, 0).firstCursorPosition().blockFormat().alignment() & Qt::AlignLeft);

        QTextCursor header = grid->cellAt(0, 0).firstCursorPosition();
        header.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(header.charFormat().fontWeight(), int(QFont::DemiBold));
        QCOMPARE(header.charFormat().foreground().color().rgba(), ThemeColors::dark().textPrimary.rgba());
        QTextCursor body = grid->cellAt(2, 0).firstCursorPosition();
        body.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(body.charFormat().fontWeight(), int(QFont::Normal));

        for (int row = 0; row < 3; ++row) {
            const QTextTableCellFormat format = grid->cellAt(row, 1).format().toTableCellFormat();
            QCOMPARE(format.leftPadding(), 12.0);
            QCOMPARE(format.topPadding(), 8.0);
        }
    }

    // `top` drawn over `bottom`.
    static QColor over(const QColor &top, const QColor &bottom)
    {
        const qreal a = top.alphaF();
        return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
                                top.blueF() * a + bottom.blueF() * (1 - a));
    }

    static bool near(const QColor &a, const QColor &b)
    {
        return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
    }

private slots:
    void init()
    {
        harness = std::make_unique<QmlViewHarness>();
        AppearanceSettings::shared().setFontSize(AppearanceSettings::AppFontSize::Medium);
    }

    void cleanup()
    {
        harness.reset();
        CursorBlink::setClock({});
        AppearanceSettings::shared().setTheme(AppearanceSettings::AppTheme::Dark);
    }

    void cleanupTestCase()
    {
        AppearanceSettings::shared().setFontSize(AppearanceSettings::AppFontSize::Medium);
        UserDefaults::shared().flush();
    }

    void rowsOfEveryKindFollowTheTextSize()
    {
        QQuickItem *view = show("MarkdownBlockView { text: \"# One\\n## Two\\n#### Four\\n\\nSome *prose*\\n- dot\\n    3. three\\n> said\\n---\\n| a | b |\\n|--|--:|\\n| 1 |\\n| 1 | 2 | 3 |\" }");
        QVERIFY(view);
        QCOMPARE(itemsNamed(view, "markdownHeading").size(), 3);
        QCOMPARE(itemsNamed(view, "markdownSpacer").size(), 1);
        QCOMPARE(itemsNamed(view, "markdownParagraph").size(), 1);
        QCOMPARE(itemsNamed(view, "markdownBullet").size(), 1);
        QCOMPARE(itemsNamed(view, "markdownNumbered").size(), 1);
        QCOMPARE(itemsNamed(view, "markdownQuote").size(), 1);
        QCOMPARE(itemsNamed(view, "markdownRule").size(), 1);
        QCOMPARE(itemsNamed(view, "markdownRule").first()->height(), 25.0);
        QCOMPARE(itemsNamed(view, "markdownSpacer").first()->height(), 6.0);

        const auto headings = itemsNamed(view, "markdownHeading");
        const auto pixelSize = [](QQuickItem *item) { return item->property("font").value<QFont>().pixelSize(); };
        QCOMPARE(pixelSize(headings.at(0)), 23);
        QCOMPARE(pixelSize(headings.at(2)), 16);
        QCOMPARE(headings.at(0)->property("topPadding").toReal(), 14.0);
        QCOMPARE(headings.at(2)->property("topPadding").toReal(), 10.0);
        QQuickItem *paragraph = itemsNamed(view, "markdownParagraph").first();
        QCOMPARE(pixelSize(paragraph), 15);
        QQuickItem *table = itemNamed(view, "tableText");
        QCOMPARE(pixelSize(table), 14);
        QCOMPARE(itemNamed(itemsNamed(view, "markdownNumbered").first(), "itemNumber")->property("text").toString(), QString("3."));

        checkTableGrid(table);

        // How far right the paragraph's words reach, as drawn.
        const auto inkWidth = [&] {
            const QImage drawn = harness->window()->grabWindow().copy(sceneRect(paragraph).toAlignedRect());
            const QColor background = drawn.pixelColor(drawn.width() - 1, drawn.height() / 2);
            int right = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (!near(drawn.pixelColor(x, y), background))
                        right = std::max(right, x);
            return right;
        };
        harness->movePointerAway();
        const int mediumInk = inkWidth();
        AppearanceSettings::shared().setFontSize(AppearanceSettings::AppFontSize::Large);
        QCOMPARE(pixelSize(headings.at(0)), 25);
        QCOMPARE(pixelSize(paragraph), 17);
        QVERIFY(QQuickTest::qWaitForPolish(harness->window()));
        QVERIFY2(inkWidth() > mediumInk * 1.08, qPrintable(QString("%1 then %2").arg(mediumInk).arg(inkWidth())));
        QCOMPARE(pixelSize(table), 16);
        AppearanceSettings::shared().setFontSize(AppearanceSettings::AppFontSize::Small);
        QCOMPARE(pixelSize(paragraph), 13);
    }

    // The dividers are drawn, in both palettes: `borderMedium` under the header, `borderSubtle` between
    // rows, none under the last row; a table of only a header keeps the one under it.
    void tableDividersAreDrawn_data()
    {
        QTest::addColumn<AppearanceSettings::AppTheme>("theme");
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<int>("rows");
        QTest::newRow("dark") << AppearanceSettings::AppTheme::Dark << QByteArray("| a | b |\\n|--|--|\\n| 1 | 2 |\\n| 3 | 4 |") << 3;
        QTest::newRow("light") << AppearanceSettings::AppTheme::Light << QByteArray("| a | b |\\n|--|--|\\n| 1 | 2 |\\n| 3 | 4 |") << 3;
        QTest::newRow("header only") << AppearanceSettings::AppTheme::Dark << QByteArray("| a | b |\\n|--|--|") << 1;
    }

    void tableDividersAreDrawn()
    {
        QFETCH(AppearanceSettings::AppTheme, theme);
        QFETCH(QByteArray, table);
        QFETCH(int, rows);
        AppearanceSettings::shared().setTheme(theme);
        const ThemeColors &palette = theme == AppearanceSettings::AppTheme::Dark ? ThemeColors::dark() : ThemeColors::light();
        QQuickItem *view = show("MarkdownBlockView { text: \"" + table + "\" }");
        QVERIFY(view);
        // On the transcript's own background.
        const QColor windowColor = harness->window()->color();
        const auto restoreWindowColor = qScopeGuard([&] { harness->window()->setColor(windowColor); });
        harness->window()->setColor(palette.backgroundPrimary);
        QVERIFY(QQuickTest::qWaitForPolish(harness->window()));
        const QImage drawn = harness->window()->grabWindow();
        const QColor panel = over(palette.backgroundSubtle, palette.backgroundPrimary);

        // Down the gap between the table's columns, inside its outline.
        const QRectF area = sceneRect(itemNamed(view, "tablePanel"));
        QList<QColor> lines;
        for (const auto &[top, colour] : drawnDividers(drawn, qRound(area.center().x() - 8), qCeil(area.top()) + 1, qFloor(area.bottom()) - 1, panel))
            lines << colour;
        QList<QColor> expected{over(palette.borderMedium, panel)};
        for (int row = 2; row < rows; ++row)
            expected << over(palette.borderSubtle, panel);
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(near(lines.at(i), expected.at(i)), qPrintable(lines.at(i).name() + " " + expected.at(i).name()));
        // The outline, on the transcript.
        const QColor outlinePixel = drawn.pixelColor(qFloor(area.left()), qRound(area.center().y()));
        QVERIFY2(near(outlinePixel, over(palette.borderSubtle, palette.backgroundPrimary)), qPrintable(outlinePixel.name()));
    }

    // The number a list item was written with, however large, with digits of equal width: items of as
    // many digits put their text at the same place.
    void numberedItemsShowTheirNumberInTabularFigures()
    {
        QQuickItem *view = show("MarkdownBlockView { text: \"3000000000. big\\n10. ten\\n11. eleven\\n1. one\\n7. seven\" }");
        QVERIFY(view);
        const auto items = itemsNamed(view, "markdownNumbered");
        QCOMPARE(items.size(), 5);
        QCOMPARE(itemNamed(items.at(0), "itemNumber")->property("text").toString(), QString("3000000000."));
        const auto textX = [](QQuickItem *item) {
            QQuickItem *label = itemNamed(item, "itemNumber");
            return label->x() + label->width();
        };
        QCOMPARE(textX(items.at(1)), textX(items.at(2)));
        QCOMPARE(textX(items.at(3)), textX(items.at(4)));
        QVERIFY(textX(items.at(0)) > textX(items.at(1)));
    }

    // A table laid out anew at another width, or grown by a row, draws its dividers at its rows' new edges.
    void tableDividersMoveWithTheirRows()
    {
        QQuickItem *view = show("MarkdownBlockView { text: \"| a | b |\\n|--|--|\\n| one two three four | 2 |\\n| 3 | 4 |\" }");
        QVERIFY(view);
        const ThemePalette *palette = Theme::shared().colors();
        const QColor windowColor = harness->window()->color();
        const auto restoreWindowColor = qScopeGuard([&] { harness->window()->setColor(windowColor); });
        harness->window()->setColor(palette->backgroundPrimary());
        const QColor panel = over(palette->backgroundSubtle(), palette->backgroundPrimary());
        const auto dividerTops = [&] {
            if (!QQuickTest::qWaitForPolish(harness->window()))
                qWarning("the window did not settle");
            // Down the right of the panel, below and above its rounded corners, where no text reaches.
            const QRectF area = sceneRect(itemNamed(view, "tablePanel"));
            QList<int> tops;
            for (const auto &[top, colour] :
                 drawnDividers(harness->window()->grabWindow(), qFloor(area.right()) - 4, qCeil(area.top()) + 12, qFloor(area.bottom()) - 12, panel))
                tops << top;
            return tops;
        };
        const QList<int> before = dividerTops();
        QCOMPARE(before.size(), 2);
        view->setWidth(120); // the first column wraps: the rows grow
        const QList<int> after = dividerTops();
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.at(0), before.at(0));
        QVERIFY2(after.at(1) > before.at(1), qPrintable(QString("%1 then %2").arg(before.at(1)).arg(after.at(1))));

        // A row streamed in gets its divider.
        view->setProperty("text", view->property("text").toString() + "\n| 5 | 6 |");
        const QList<int> grown = dividerTops();
        QCOMPARE(grown.size(), 3);
        QCOMPARE(grown.mid(0, 2), after);
    }

    void bulletsIndentAtMost54()
    {
        QQuickItem *view = show("MarkdownBlockView { text: \"- a\\n  - b\\n            - deep\" }");
        QVERIFY(view);
        const auto bullets = itemsNamed(view, "markdownBullet");
        QCOMPARE(bullets.size(), 3);
        QCOMPARE(itemNamed(bullets.at(0), "bulletDot")->x(), 0.0);
        QCOMPARE(itemNamed(bullets.at(1), "bulletDot")->x(), 18.0);
        QCOMPARE(itemNamed(bullets.at(2), "bulletDot")->x(), 54.0);
    }

    // Wrapped lines of prose stand 3 apart; a row of one line keeps the height of its line and paddings.
    void proseLinesAreSpacedThreeApart()
    {
        const QByteArray words = QByteArray("word ").repeated(60).trimmed();
        QQuickItem *root = show("Column {\n"
                                "MarkdownText { objectName: \"plain\"; width: parent.width; html: \"one\" }\n"
                                "MarkdownBlockView { width: parent.width; text: \"one\\n" + words + "\\n- one\\n- " + words
                                + "\\n> one\\n> " + words + "\" } }");
        QVERIFY(root);
        const qreal line = itemNamed(root, "plain")->height();
        QVERIFY(line > 0);
        const auto textOf = [](QQuickItem *row) {
            if (row->property("lineSpacing").isValid())
                return row;
            for (QQuickItem *child : row->childItems()) {
                if (child->property("lineSpacing").isValid())
                    return child;
            }
            return static_cast<QQuickItem *>(nullptr);
        };
        const QList<std::pair<const char *, qreal>> kinds{{"markdownParagraph", 8}, {"markdownBullet", 6}, {"markdownQuote", 8}};
        for (const auto &[name, paddings] : kinds) {
            const auto rows = itemsNamed(root, name);
            QCOMPARE(rows.size(), 2);
            QCOMPARE(rows.at(0)->height(), line + paddings);
            const int lines = textOf(rows.at(1))->property("lineCount").toInt();
            QVERIFY2(lines >= 3, name);
            QCOMPARE(rows.at(1)->height(), lines * line + (lines - 1) * 3 + paddings);
        }
    }

    // A growing text changes the last row in place and adds rows; earlier rows keep their delegates.
    void streamingKeepsEarlierRows()
    {
        MarkdownBlockModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setText("# Title\n\nFirst par");
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setText("# Title\n\nFirst paragraph.");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        model.setText("# Title\n\nFirst paragraph.\n- item");
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(changed.size(), 1);
        model.setText("# Title\n\nFirst paragraph.\n- item\na | b\n--|--");
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.index(4).data(MarkdownBlockModel::KindRole).toString(), QString("table"));
        QCOMPARE(reset.size(), 0);

        QQuickItem *view = show("MarkdownBlockView { text: \"# Title\\n\\nFirst par\" }");
        QVERIFY(view);
        QQuickItem *heading = itemNamed(view, "markdownHeading");
        view->setProperty("text", "# Title\n\nFirst paragraph grows.\n\n| a | b |\n|--|--|");
        QCOMPARE(itemNamed(view, "markdownHeading"), heading);
        QTRY_VERIFY(itemNamed(view, "markdownTable"));

        // A line that turns out to head a table becomes one in its place, above the rows after it, and
        // before them for screen readers and the keyboard, which take the rows in the order the block holds.
        view->setProperty("text", "# Title\n\na | b\n\nafter");
        view->setProperty("text", "# Title\n\na | b\n--|--\n\nafter");
        QStringList order;
        qreal lastTop = -1;
        for (QQuickItem *row : view->childItems()) {
            QVERIFY(row->y() > lastTop);
            lastTop = row->y();
            order << row->objectName();
        }
        QCOMPARE(order, (QStringList{"markdownHeading", "markdownSpacer", "markdownTable", "markdownSpacer", "markdownParagraph"}));
    }

    // A line longer than a piece is shown in rows of a piece each, the first of the line's kind: as the line
    // grows, only its last row is read again, and the rows together say the whole line.
    void aLongLineGrowsInItsLastPiece()
    {
        constexpr qsizetype piece = MarkdownBlockModel::pieceLength;
        QString line = QStringLiteral("- ");
        while (line.size() < 3 * piece)
            line += QStringLiteral("some **bold** words and <b>tags</b>, ");
        MarkdownBlockModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setText("# Title\n" + line.left(2 * piece + 100));
        QCOMPARE(model.rowCount(), 4);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.setText("# Title\n" + line.left(2 * piece + 200));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 3);
        QCOMPARE(inserted.size() + removed.size(), 0);

        model.setText("# Title\n" + line);
        QCOMPARE(removed.size(), 0);
        const QStringList kinds{"heading", "bullet", "paragraph", "paragraph"};
        QString said;
        for (int row = 1; row < model.rowCount(); ++row) {
            QCOMPARE(model.index(row).data(MarkdownBlockModel::KindRole).toString(), kinds.value(row, "paragraph"));
            QVERIFY(model.index(row).data(MarkdownBlockModel::PlainTextRole).toString().size() <= piece);
            said += model.index(row).data(MarkdownBlockModel::PlainTextRole).toString();
        }
        QCOMPARE(said, InlineMarkdown::toPlainText(InlineMarkdown::parse(QStringView(line).trimmed().mid(2))));
    }

    // The rows of a text that grows are those of the whole text, also where a long line turns out to be of
    // another kind as it grows: its first row changes, not only its last.
    void grownRowsAreThoseOfTheWholeText()
    {
        const QString zeros(MarkdownBlockModel::pieceLength + 100, u'0');
        const auto rows = [](const MarkdownBlockModel &model) {
            QStringList said;
            for (int row = 0; row < model.rowCount(); ++row)
                said << model.index(row).data(MarkdownBlockModel::KindRole).toString() + ": "
                            + model.index(row).data(MarkdownBlockModel::PlainTextRole).toString();
            return said;
        };
        MarkdownBlockModel grown;
        for (const QString &text : {zeros, zeros + ".", zeros + ". ", zeros + ". *item", zeros + ". *item*\n" + zeros,
                                    zeros + ". *item*\n" + zeros + " and " + zeros}) {
            grown.setText(text);
            MarkdownBlockModel whole;
            whole.setText(text);
            QCOMPARE(rows(grown), rows(whole));
        }
        QCOMPARE(grown.index(0).data(MarkdownBlockModel::KindRole).toString(), "numbered");
    }

    // Rows of prose show the same, to the pixel, before and while the pointer is over them (the selectable
    // text takes the light one's place there, in the row under the pointer only); words dragged over are
    // selected, the keyboard copies them, and the selection stays when the pointer leaves, until a click
    // elsewhere.
    void proseIsSelectedAndCopiedAsItShows()
    {
        QQuickItem *view = show("MarkdownBlockView { text: \"## A **bold** title\\n\\nSome *words*, ~~struck~~ and [a link](https://example.com) here, long enough to wrap over the width of the row, and again long enough to wrap over the width of the row\\n- an item with `code` in it\\n> a quote  with two spaces\" }");
        QVERIFY(view);
        QQuickWindow *window = harness->window();
        const QPoint away = harness->movePointerAway();
        const QImage before = window->grabWindow();

        QQuickItem *paragraph = itemNamed(view, "markdownParagraph");
        QVERIFY(paragraph->property("lineCount").toInt() >= 2);
        for (const char *name : {"markdownHeading", "markdownParagraph", "markdownBullet", "markdownQuote"}) {
            QQuickItem *row = itemNamed(view, name);
            QVERIFY2(row, name);
            QVERIFY(!itemNamed(row, "selectableProse"));
            const QRectF area = sceneRect(row);
            QTest::mouseMove(window, QPoint(qRound(area.left()) + 40, qRound(area.center().y())));
            QTRY_VERIFY2(itemNamed(row, "selectableProse"), name);
            QCOMPARE(itemsNamed(view, "selectableProse").size(), 1); // the row left has its light text back
            QVERIFY(QQuickTest::qWaitForPolish(window));
            const QRect rect = area.toAlignedRect();
            QCOMPARE(window->grabWindow().copy(rect), before.copy(rect));
        }

        const QString selected = harness->selectAndCopy(paragraph, "selectableProse", QPoint(1, 12), 79, away);
        QVERIFY2(selected.startsWith("Some w"), qPrintable(selected));

        // A click on another row ends the selection: the light text is back.
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(itemNamed(view, "markdownHeading")));
        QTest::mouseMove(window, away);
        QTRY_VERIFY(!itemNamed(paragraph, "selectableProse"));
    }

    // Screen readers read each row of prose as it shows, without its markup, whichever item draws it, a
    // numbered item's number first; the selectable text that takes its place under the pointer adds no
    // second reading.
    void proseRowsReadAsTheirText()
    {
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        QQuickItem *view = show("MarkdownBlockView { text: \"Some *words* and `code`\\n- an **item** & more\\n7. the seventh\" }");
        QVERIFY(view);
        QTest::mouseMove(harness->window(), centreOf(itemNamed(view, "markdownBullet")));
        QTRY_VERIFY(itemNamed(view, "selectableProse"));
        QStringList read;
        std::function<void(QAccessibleInterface *)> collect = [&](QAccessibleInterface *node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface *child = node->child(i);
                if (!child)
                    continue;
                if (!child->text(QAccessible::Name).isEmpty() || child->role() == QAccessible::EditableText) {
                    read << child->text(QAccessible::Name);
                    QAccessibleTextInterface *text = child->textInterface();
                    QVERIFY(text);
                    QCOMPARE(text->text(0, text->characterCount()), read.last());
                }
                collect(child);
            }
        };
        collect(QAccessible::queryAccessibleInterface(harness->window()));
        QCOMPARE(read, (QStringList{"Some words and code", "an item & more", "7.", "the seventh"}));
    }

    // Prose is drawn in the palette's primary text colour, its links in the link colour, and a change of
    // palette redraws both.
    void proseIsDrawnInThePalettesColours()
    {
        QQuickItem *view = show("MarkdownBlockView { text: \"IIIIIIII [IIIIIIII](https://example.com) IIIIIIII\" }");
        QVERIFY(view);
        harness->movePointerAway();
        QQuickItem *paragraph = itemNamed(view, "markdownParagraph");
        const QRect area = sceneRect(paragraph).toAlignedRect();
        const auto drawnIn = [&](const QColor &colour) {
            const QImage drawn = harness->window()->grabWindow().copy(area);
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (near(drawn.pixelColor(x, y), colour))
                        return true;
            return false;
        };
        const QColor windowColor = harness->window()->color();
        const auto restoreWindowColor = qScopeGuard([&] { harness->window()->setColor(windowColor); });
        for (const auto theme : {AppearanceSettings::AppTheme::Light, AppearanceSettings::AppTheme::Dark}) {
            AppearanceSettings::shared().setTheme(theme);
            const ThemePalette *palette = Theme::shared().colors();
            const ThemeColors &expected = theme == AppearanceSettings::AppTheme::Dark ? ThemeColors::dark() : ThemeColors::light();
            QCOMPARE(palette->textPrimary(), expected.textPrimary);
            // On the transcript's own background.
            harness->window()->setColor(palette->backgroundPrimary());
            QVERIFY(QQuickTest::qWaitForPolish(harness->window()));
            QVERIFY(drawnIn(palette->textPrimary()));
            QVERIFY(drawnIn(palette->link()));
        }
    }

    void linksOpenOnlyThroughTheOpener()
    {
        OpenedLinks opened;
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript", "ftp"})
            QDesktopServices::setUrlHandler(scheme, &opened, "open");
        QQuickItem *view = show("MarkdownBlockView { text: \"[web](https://example.com/a) [file](file:///etc/passwd) [js](javascript:alert(1)) <me@example.com>\" }");
        QVERIFY(view);
        QQuickItem *text = itemNamed(view, "markdownParagraph");
        QVERIFY(text);
        QVERIFY(!text->property("html").toString().contains("<img"));
        for (const char *link : {"https://example.com/a", "file:///etc/passwd", "javascript:alert(1)", "mailto:me@example.com"})
            QMetaObject::invokeMethod(text, "linkActivated", Q_ARG(QString, QString::fromLatin1(link)));
        QCOMPARE(opened.urls, (QList<QUrl>{QUrl("https://example.com/a"), QUrl("mailto:me@example.com")}));

        // A real click on the link's text.
        opened.urls.clear();
        QTest::mouseClick(harness->window(), Qt::LeftButton, Qt::NoModifier, text->mapToScene(QPointF(8, 12)).toPoint());
        QTRY_COMPARE(opened.urls, QList<QUrl>{QUrl("https://example.com/a")});
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript", "ftp"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // Each link of the prose is a stop of the Tab order, read as a link by its words, opened by Return; focus
    // from the keys rings the link's words, where they start when they wrap.
    void linksAreReachedByTabAndOpenedByReturn()
    {
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        OpenedLinks opened;
        QDesktopServices::setUrlHandler("https", &opened, "open");
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("https"); });
        QQuickItem *view = show("MarkdownBlockView { text: \"Read [the guide](https://example.com/one) first.\\n\\n"
                                "Then a much longer line whose [link runs on past the end of the row and over onto the "
                                "next line of it](https://example.com/two) too.\" }");
        QVERIFY(view);
        QQuickWindow *window = harness->window();
        harness->movePointerAway();
        const QList<QQuickItem *> paragraphs = itemsNamed(view, "markdownParagraph");
        QCOMPARE(paragraphs.size(), 2);
        const QFont font = paragraphs.first()->property("font").value<QFont>();

        const struct {
            QString words;
            QUrl address;
        } links[]{{"the guide", QUrl("https://example.com/one")},
                  {"link runs on past the end of the row and over onto the next line of it", QUrl("https://example.com/two")}};
        for (qsizetype i = 0; i < 2; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem *link = window->activeFocusItem();
            QVERIFY(link);
            QCOMPARE(link->objectName(), QString("markdownLink"));
            QVERIFY(paragraphs.at(i)->isAncestorOf(link));
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(link);
            QCOMPARE(node->role(), QAccessible::Link);
            QCOMPARE(node->text(QAccessible::Name), links[i].words);
            QCOMPARE(QAccessible::queryAccessibleInterface(paragraphs.at(i))->indexOfChild(node), 0);

            // Over the link's words on the line they start on, ringed.
            const QRectF area = sceneRect(link);
            const QRectF row = sceneRect(paragraphs.at(i));
            QVERIFY2(row.contains(area), qPrintable(QString("%1 %2").arg(area.width()).arg(area.height())));
            QVERIFY(area.height() >= QFontMetricsF(font).height());
            const qreal wordsWidth = QFontMetricsF(font).horizontalAdvance(links[i].words);
            if (i == 0)
                QVERIFY2(qAbs(area.width() - wordsWidth) < 2, qPrintable(QString::number(area.width())));
            else
                QVERIFY2(area.width() < wordsWidth && area.right() > row.right() - 60, qPrintable(QString::number(area.width())));
            QVERIFY(itemNamed(link, "focusRing"));

            QTest::keyClick(window, Qt::Key_Return);
            QTRY_COMPARE(opened.urls.size(), int(i + 1));
            QCOMPARE(opened.urls.last(), links[i].address);
        }
    }

    void copyPutsTheExactCodeOnTheClipboard()
    {
        QQuickItem *view = show("CodeBlockView { language: \"Python\"; code: \"print('hi')\\r\\n  x = 1\\n\"; showTypingCursor: false }");
        QVERIFY(view);
        QCOMPARE(itemNamed(view, "codeLanguage")->property("text").toString(), QString("Python"));
        QQuickItem *button = itemNamed(view, "copyCodeButton");
        QVERIFY(button);
        QQuickItem *label = itemNamed(button, "copyLabel");
        QCOMPARE(label->property("text").toString(), QString("Copy"));
        QGuiApplication::clipboard()->setText("before");

        QElapsedTimer sinceClick;
        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QVERIFY(button->width() > 20 && button->height() > 10);
        QTest::mouseClick(harness->window(), Qt::LeftButton, Qt::NoModifier, centre);
        sinceClick.start();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("print('hi')\r\n  x = 1\n"));
        QCOMPARE(label->property("text").toString(), QString("Copied"));
        QVERIFY(!itemNamed(view, "typingCursor"));

        // A second click within the time copies again but does not push the return to "Copy" back.
        QTest::qWait(500);
        QGuiApplication::clipboard()->setText("between");
        QTest::mouseClick(harness->window(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("print('hi')\r\n  x = 1\n"));
        QTRY_COMPARE_WITH_TIMEOUT(label->property("text").toString(), QString("Copy"), 10000);
        QVERIFY(sinceClick.elapsed() >= 1450);
        QVERIFY2(sinceClick.elapsed() < 1500 + 500, "the second click pushed the reset back");

        // The keys reach it and act, and a screen reader hears a button named by the word it shows.
        QGuiApplication::clipboard()->setText("before");
        view->forceActiveFocus(); // the click gave the button the focus
        QTest::keyClick(harness->window(), Qt::Key_Tab);
        QVERIFY(button->hasActiveFocus());
        QVERIFY(button->property("visualFocus").toBool());
        QTest::keyClick(harness->window(), Qt::Key_Space);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("print('hi')\r\n  x = 1\n"));
        QAccessibleInterface *reading = QAccessible::queryAccessibleInterface(button);
        QVERIFY(reading);
        QCOMPARE(reading->role(), QAccessible::Button);
        QCOMPARE(reading->text(QAccessible::Name), QString("Copied"));
    }

    void codeIsShownColouredWithCarriageReturnsAsLineEnds()
    {
        QQuickItem *view = show("CodeBlockView { language: \"js\"; code: \"const a = 1;\\r\\nreturn a\"; showTypingCursor: false }");
        QVERIFY(view);
        QTest::mouseMove(harness->window(), centreOf(itemNamed(view, "codeArea")));
        QQuickItem *code = nullptr;
        QTRY_VERIFY((code = itemNamed(view, "selectableCode")));
        auto *document = code->property("textDocument").value<QQuickTextDocument *>()->textDocument();
        QCOMPARE(document->toPlainText(), QString("const a = 1;\nreturn a"));
        QCOMPARE(document->blockCount(), 2);
        const auto formats = document->firstBlock().layout()->formats();
        QVERIFY(!formats.isEmpty());
        QCOMPARE(formats.first().format.foreground().color(), QColor("#C678DD")); // the tests run in the dark palette

        QQuickItem *area = itemNamed(view, "codeArea");
        QString tall;
        for (int i = 0; i < 200; ++i)
            tall += QStringLiteral("line %1 with a rather long text that goes on and on past the width of the box\n").arg(i);
        view->setProperty("code", tall);
        QTRY_COMPARE(area->height(), 420.0);
        QVERIFY(area->property("contentWidth").toReal() > area->width());
    }

    // Code is drawn by a plain text until the pointer comes over it; the selectable text that takes its place
    // looks the same, selects and copies the code and stays while it holds a selection. Code the plain text
    // would draw otherwise (tabs, other spaces, right-to-left script) has the selectable text alone. Screen
    // readers read the code from whichever shows it.
    void codeLooksTheSameUnderThePointerAndIsSelected_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("drawnPlain");
        QTest::newRow("python") << "python"
                                << "def f(a,  b):  # <sum> & more\r\n    return \"x&nbsp;\" + 'y'\n\n/* x */\u00a0  x = 0x2\n" << true;
        QTest::newRow("no language") << "" << "  <b>bold?</b>\r  end" << true;
        QTest::newRow("tabs") << "go" << "func main() {\n\tfmt.Println(1)\n}" << false;
        QTest::newRow("ideographic space") << "" << "a\u3000\u3000b" << false;
        QTest::newRow("right to left") << "python" << "print(\"\u05e9\u05dc\u05d5\u05dd\")" << false;
    }
    void codeLooksTheSameUnderThePointerAndIsSelected()
    {
        QFETCH(QString, language);
        QFETCH(QString, code);
        QFETCH(bool, drawnPlain);
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        QQuickItem *view = harness->show("CodeBlockView { showTypingCursor: false }", {{"language", language}, {"code", code}},
                                         {600, 400}, QmlViewHarness::Fit::WindowWidth);
        QVERIFY(view);
        QQuickWindow *window = harness->window();
        const QPoint away = harness->movePointerAway();
        const QImage before = window->grabWindow();
        QCOMPARE(itemNamed(view, "selectableCode") != nullptr, !drawnPlain);
        QString withLineFeeds = code;
        withLineFeeds.replace("\r\n", "\n").replace('\r', '\n');
        const auto readOut = [view] {
            for (const char *name : {"codeText", "selectableCode"}) {
                QQuickItem *shown = itemNamed(view, name);
                if (!shown || !shown->isVisible())
                    continue;
                // The selectable text ends its lines as paragraphs.
                QAccessibleInterface *node = QAccessible::queryAccessibleInterface(shown);
                return node->text(QAccessible::Name) + ": "
                    + node->textInterface()->text(0, node->textInterface()->characterCount()).replace(QChar::ParagraphSeparator, '\n');
            }
            return QString();
        };
        const QString name = language.isEmpty() ? QString("code") : language + " code";
        QCOMPARE(readOut(), name + ": " + withLineFeeds);

        QQuickItem *area = itemNamed(view, "codeArea");
        const QRectF box = sceneRect(area);
        QTest::mouseMove(window, QPoint(qRound(box.left()) + 20, qRound(box.top()) + 22));
        QTRY_VERIFY(itemNamed(view, "selectableCode"));
        QVERIFY(QQuickTest::qWaitForPolish(window));
        const QRect rect = box.toAlignedRect();
        QCOMPARE(window->grabWindow().copy(rect), before.copy(rect));
        QCOMPARE(readOut(), name + ": " + withLineFeeds);

        // A selection made with the pointer keeps the selectable text when the pointer leaves, and copies as
        // the code is written.
        const QString selected = harness->selectAndCopy(area, "selectableCode", QPoint(15, 22), 45, away);
        QVERIFY2(selected.size() >= 4 && withLineFeeds.startsWith(selected), qPrintable(selected));
    }

    // A new block shows no scroll bar while it settles (it used to flash a full-height one); code taller
    // than the box shows one for good, at the box's right edge, and it follows and moves the code.
    void aNewCodeBlockFlashesNoScrollBar()
    {
        // The block comes in after the window is shown, so that every frame it is drawn in is counted.
        QQuickItem *host = show("Loader { active: false; sourceComponent: CodeBlockView { language: \"sh\"; "
                                "code: \"echo one\\necho two\"; showTypingCursor: false } }");
        QVERIFY(host);
        // The code area's vertical scroll bar; what is drawn of it is its handle, which fades in and out.
        const auto handle = [host]() -> QQuickItem * {
            QQuickItem *bar = itemNamed(host, "codeScrollBar");
            return bar && bar->isVisible() ? bar->property("contentItem").value<QQuickItem *>() : nullptr;
        };
        const auto barDrawn = [&handle] {
            QQuickItem *drawn = handle();
            return drawn && drawn->isVisible() && drawn->opacity() > 0;
        };
        int framesWithBar = 0;
        int frames = 0;
        connect(harness->window(), &QQuickWindow::frameSwapped, this, [&] {
            if (itemNamed(host, "codeArea")) {
                ++frames;
                framesWithBar += barDrawn();
            }
        });
        host->setProperty("active", true);
        while (frames < 10) {
            harness->window()->update();
            QTest::qWait(20);
        }
        QCOMPARE(framesWithBar, 0);

        QString tall;
        for (int i = 0; i < 60; ++i)
            tall += QStringLiteral("echo line %1\n").arg(i);
        host->property("item").value<QQuickItem *>()->setProperty("code", tall);
        QTRY_VERIFY(barDrawn());
        QQuickItem *area = itemNamed(host, "codeArea");
        QVERIFY(handle()->height() < area->height()); // a handle, not the whole height
        const QRectF areaInWindow = area->mapRectToScene(area->boundingRect());
        const QRectF handleInWindow = handle()->mapRectToScene(handle()->boundingRect());
        QVERIFY2(handleInWindow.right() <= areaInWindow.right() && handleInWindow.left() > areaInWindow.center().x()
                     && handleInWindow.top() >= areaInWindow.top() - 1,
                 "the bar stands inside the code box, at its right edge");

        // The wheel over the code scrolls it, and the handle follows.
        const QPoint overCode = areaInWindow.center().toPoint();
        QWheelEvent wheel(overCode, harness->window()->mapToGlobal(overCode), QPoint(), QPoint(0, -360), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(harness->window(), &wheel);
        QTRY_VERIFY(area->property("contentY").toReal() > 0);
        QTRY_VERIFY(handle()->mapRectToScene(handle()->boundingRect()).top() > handleInWindow.top());

        // Dragging the handle to the bottom shows the code's end.
        const QRectF grabbed = handle()->mapRectToScene(handle()->boundingRect());
        const QPoint from = grabbed.center().toPoint();
        QTest::mousePress(harness->window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int y = from.y(); y <= int(areaInWindow.bottom()) + 20; y += 10)
            QTest::mouseMove(harness->window(), QPoint(from.x(), y));
        QTest::mouseRelease(harness->window(), Qt::LeftButton, Qt::NoModifier, QPoint(from.x(), int(areaInWindow.bottom()) + 20));
        QTRY_COMPARE(area->property("contentY").toReal(),
                     area->property("contentHeight").toReal() - area->height());
    }

    void cursorBlinksOnTheTypedBlockOnly()
    {
        qint64 now = 1700000000000LL; // on a whole second: bright
        CursorBlink::setClock([&now] { return now; });
        QQuickItem *view = show("CodeBlockView { language: \"\"; code: \"\"; showTypingCursor: true }");
        QVERIFY(view);
        QCOMPARE(itemNamed(view, "codeLanguage")->property("text").toString(), QString("code"));
        QQuickItem *cursor = nullptr;
        QTRY_VERIFY((cursor = itemNamed(view, "typingCursor")));
        QCOMPARE(cursor->opacity(), 0.95);
        now += 500;
        QTRY_COMPARE(cursor->opacity(), 0.2);
        now += 500;
        QTRY_COMPARE(cursor->opacity(), 0.95);

        // The cursor follows the last character as code arrives.
        const qreal emptyX = cursor->x();
        view->setProperty("code", "let x = 42");
        QTRY_VERIFY(cursor->x() > emptyX);
        view->setProperty("showTypingCursor", false);
        QTRY_VERIFY(!itemNamed(view, "typingCursor"));
    }
};

OVRI_TEST(MarkdownViewsTest);
#include "tst_markdownviews.moc"
