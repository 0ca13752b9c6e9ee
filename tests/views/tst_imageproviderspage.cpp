/*
 * Tests the settings for image connections at three levels: the pure text functions, the editor
 * model against a store, and the whole page driven by clicks and keys. The fixture joins a store
 * to an in-memory keyring and hands it to the page, so a test can act through the editor or the
 * page and then read the result straight from the store and the keyring. The fixture must outlive
 * the editors and views that use its store, which is why the tests declare it first.
 */
#include "QmlViewHarness.h"

#include "images/ImageProviderStore.h"
#include "support/InMemoryCredentialStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/images/ImageProviderEditorModel.h"
#include "views/images/ImageProviderPages.h"
#include "views/images/ImageProvidersSettingsModel.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// A fresh image-provider store that the page and its editor use while it lives.
struct PageFixture {
    // The order of these members matters: the store is built from the three above it, so it must
    // come last, and it is then also the first to be destroyed.
    TestEnvironment env;
    InMemoryCredentialStore keys;
    std::unique_ptr<UserDefaults> defaults = env.openDefaults();
    ImageProviderStore store{*defaults, keys, env.dataHome()};

    // The page is created from QML and gets no store as an argument, so the store is set here for
    // all pages. The destructor clears it before the members go, leaving no pointer to a dead
    // store for the next test.
    PageFixture() { ImageProviderPages::setStore(&store); }
    ~PageFixture() { ImageProviderPages::setStore(nullptr); }

    // Saves a connection directly, past the editor, and returns the configuration with the id
    // under which the tests find its card and key. The outcome of the save is not reported, so
    // call it while the keyring accepts changes.
    ImageProviderConfig add(const QString &name, const QStringList &models, ImageWireFormat format = ImageWireFormat::openAICompatible,
                            const QString &key = {})
    {
        ImageProviderConfig config;
        config.displayName = name;
        config.baseURL = "https://images.example.com/v1";
        config.format = format;
        config.modelIDs = models;
        store.save(config, key);
        return config;
    }
    QString account(const ImageProviderConfig &config) const { return imageProviderKeyAccount(config.id); }
};

// The spelling of an id that the editor takes and that the cards carry in their object names:
// upper case, without braces.
QString idText(const ImageProviderConfig &config)
{
    return config.id.toString(QUuid::WithoutBraces).toUpper();
}

// The centre, in the window, of the item named `name` inside `root`.
QPoint centreOfChild(QQuickItem *root, const QString &name)
{
    // Cards share the object names of their buttons, so the search has to start at one card and
    // not at the window. A button that is not found gives the point 0,0: the click then misses and
    // the wait after it fails, without a null pointer being followed.
    const QQuickItem *found = QmlViewHarness::find(root, name);
    return found ? found->mapToScene({found->width() / 2, found->height() / 2}).toPoint() : QPoint();
}

} // namespace

class ImageProvidersPageTest : public QObject {
    Q_OBJECT
private slots:
    void detailLinesCountUsableModels_data()
    {
        QTest::addColumn<QStringList>("models");
        // The format travels through the table as an int and is turned back into the enum in the
        // test.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("detail");
        QTest::newRow("one") << QStringList{"dall-e-3"} << int(ImageWireFormat::openAICompatible)
                             << QString::fromUtf8("Cloud API (OpenAI-style) · 1 model · https://images.example.com/v1");
        // Blank entries are not models: two entries, neither usable, count as 0, and 0 takes the
        // plural.
        QTest::newRow("blank only") << QStringList{" ", ""} << int(ImageWireFormat::automatic1111)
                                    << QString::fromUtf8("Local Server · 0 models · https://images.example.com/v1");
        // Repeated names are counted again, so "a", "b", "a" is 3 and not 2.
        QTest::newRow("three") << QStringList{"a", "b", "a"} << int(ImageWireFormat::openAICompatible)
                               << QString::fromUtf8("Cloud API (OpenAI-style) · 3 models · https://images.example.com/v1");
    }
    void detailLinesCountUsableModels()
    {
        QFETCH(QStringList, models);
        QFETCH(int, format);
        QFETCH(QString, detail);
        ImageProviderConfig config;
        config.baseURL = "https://images.example.com/v1";
        config.format = ImageWireFormat(format);
        config.modelIDs = models;
        QCOMPARE(ImageProvidersSettingsModel::detailLine(config), detail);
    }

    void modelIdsAreSplitAtCommasAndLineFeeds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("commas and lines") << "a, b\nc ,d" << QStringList{"a", "b", "c", "d"};
        // Splitting at both separators gives "a", "", " ", "", a tab and "b"; the four blank
        // pieces are dropped after trimming.
        QTest::newRow("empty pieces") << "a,, ,\n\t,b" << QStringList{"a", "b"};
        QTest::newRow("duplicates kept") << " x , x" << QStringList{"x", "x"};
        // The carriage return stays, so the trimming must be narrower than QString::trimmed(),
        // which would remove it.
        QTest::newRow("inner space and CR kept") << "my model\r, y" << QStringList{"my model\r", "y"};
        QTest::newRow("nothing usable") << " ,\n, " << QStringList{};
    }
    void modelIdsAreSplitAtCommasAndLineFeeds()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        QCOMPARE(ImageProviderEditorModel::modelIDs(text), ids);
    }

    void addingMakesItsIdAtSaveAndNeedsNameAddressAndModels()
    {
        PageFixture f;
        ImageProviderEditorModel editor(f.store);
        QCOMPARE(editor.title(), "Add Image Connection");
        QCOMPARE(editor.saveTitle(), "Add");
        editor.setDisplayName("  Cloud\t");
        editor.setBaseURL(" https://api.example.com/v1 ");
        // Text that is not empty but holds no model: saving must depend on the split list, not on
        // the raw text.
        editor.setModelIDsText(" , \n");
        QVERIFY(!editor.canSave());
        editor.setModelIDsText("dall-e-3, gpt-image-1");
        QVERIFY(editor.canSave());
        editor.setDisplayName("  ");
        QVERIFY(!editor.canSave());
        editor.setDisplayName("  Cloud\t");
        QVERIFY(f.store.configs().isEmpty()); // nothing before the save

        // Taken after the editor was built, so that createdAt, compared with it below, has to come
        // from the save and not from the opening of the sheet.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        // Switching the format hides the key field but must not clear what was typed there.
        editor.setFormatRawValue("automatic1111");
        QVERIFY(!editor.showsKey());
        editor.setApiKeyInput(" typed while cloud "); // still passed on
        QVERIFY(editor.save());
        const ImageProviderConfig saved = f.store.configs().first();
        QCOMPARE(saved.displayName, "Cloud");
        QCOMPARE(saved.baseURL, "https://api.example.com/v1");
        QCOMPARE(saved.format, ImageWireFormat::automatic1111);
        QCOMPARE(saved.modelIDs, (QStringList{"dall-e-3", "gpt-image-1"}));
        QVERIFY(saved.createdAt >= before);
        // The key is trimmed like the other fields and filed under the account made from the new
        // connection's id.
        QCOMPARE(f.keys.items().value(f.account(saved)), "typed while cloud");
    }

    void editingKeepsIdentityAndABlankKeyKeepsTheStoredOne()
    {
        PageFixture f;
        const ImageProviderConfig existing = f.add("Cloud", {"dall-e-3", "gpt-image-1"}, ImageWireFormat::openAICompatible, "sk-old");
        ImageProviderEditorModel editor(f.store);
        // Loads the stored connection into the fields; from here on a save replaces that
        // connection instead of adding one.
        editor.setExistingId(idText(existing));
        QCOMPARE(editor.title(), "Edit Image Connection");
        QCOMPARE(editor.saveTitle(), "Save");
        QCOMPARE(editor.modelIDsText(), "dall-e-3, gpt-image-1");
        // The stored key is never put into the field; keySaved() alone tells that there is one. An
        // empty field at save therefore means "leave the key", not "delete it".
        QCOMPARE(editor.apiKeyInput(), QString());
        QVERIFY(editor.keySaved());
        editor.setDisplayName("Renamed");
        QVERIFY(editor.save());
        const ImageProviderConfig saved = f.store.configs().first();
        QCOMPARE(saved.id, existing.id);
        QCOMPARE(saved.createdAt, existing.createdAt);
        QCOMPARE(saved.modelIDs, existing.modelIDs);
        QCOMPARE(f.keys.items().value(f.account(existing)), "sk-old");

        // A refused save keeps the sheet's fields and says why.
        f.keys.setRefusesChanges(true);
        editor.setApiKeyInput("sk-new");
        QVERIFY(!editor.save());
        QVERIFY(editor.saveError());
        QCOMPARE(editor.apiKeyInput(), "sk-new");
        // The keyring has to accept changes again before remove(), which deletes the key along
        // with the connection.
        f.keys.setRefusesChanges(false);

        editor.remove();
        QVERIFY(f.store.configs().isEmpty());
        QVERIFY(f.keys.items().isEmpty());
    }

    // Presses of Add while the keyring refuses add nothing (Cancel then leaves no card); however often it is
    // pressed, one sheet makes one connection with one key.
    void oneSheetAddsAtMostOneConnection()
    {
        PageFixture f;
        ImageProviderEditorModel editor(f.store);
        editor.setDisplayName("Cloud");
        editor.setBaseURL("https://api.example.com/v1");
        editor.setModelIDsText("dall-e-3");
        editor.setApiKeyInput("sk-new");
        f.keys.setRefusesChanges(true);
        for (int press = 0; press < 3; ++press)
            QVERIFY(!editor.save());
        // The configuration must not be left behind when its key could not be stored, or each
        // failed press would add a card.
        QVERIFY(f.store.configs().isEmpty());
        f.keys.setRefusesChanges(false);
        QVERIFY(editor.save());
        // A second save on the same editor must write to the connection that the first one made.
        QVERIFY(editor.save());
        QCOMPARE(f.store.configs().size(), 1);
        // Compares the full list of accounts, so a key left over from a refused press under
        // another id would show up here.
        QCOMPARE(f.keys.items().keys(), QStringList{f.account(f.store.configs().first())});
    }

    void thePageAddsEditsAndRemovesConnections()
    {
        PageFixture f;
        const ImageProviderConfig first = f.add("Older", {"sdxl"}, ImageWireFormat::automatic1111);
        QmlViewHarness harness;
        // Declared after the fixture, so the window and its page are destroyed while the store is
        // still there.
        QVERIFY(harness.show("ImageProvidersSettingsView {}", {}, {900, 1000})); // tall enough for the whole editor
        QTRY_VERIFY(harness.item("imageProviderCard_" + idText(first)));

        // Add through the sheet: the new card comes last.
        harness.click("addImageConnectionCard");
        QTRY_VERIFY(harness.item("imageEditorTitle"));
        QTRY_VERIFY(harness.item("imageNameField"));
        for (const auto &[field, text] : {std::pair<QString, QString>{"imageNameField", "Cloud"},
                                          {"imageBaseURLField", "https://api.example.com/v1"},
                                          {"imageModelsField", "dall-e-3"}}) {
            // Key events go to the item with the focus, so the field must have it before the text
            // is typed.
            harness.item(field)->forceActiveFocus();
            harness.type(text);
        }
        harness.click("imageEditorSaveButton");
        // The save has to reach the store before last() is read, or the older connection would be
        // taken for the new one.
        QTRY_COMPARE(f.store.configs().size(), 2);
        QTRY_VERIFY(!harness.item("imageEditorTitle"));
        const ImageProviderConfig added = f.store.configs().last();
        QTRY_VERIFY(harness.item("imageProviderCard_" + idText(added)));
        QTRY_VERIFY(harness.item("imageProviderCard_" + idText(added))->y() > harness.item("imageProviderCard_" + idText(first))->y());

        // Edit opens the sheet with the connection, and opens again after it closed.
        for (int round = 0; round < 2; ++round) {
            QQuickItem *card = harness.item("imageProviderCard_" + idText(added));
            // A real click at the button of this card; the other card has a button of the same
            // name.
            QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                              centreOfChild(card, "editImageProviderButton"));
            QTRY_VERIFY(harness.item("imageEditorTitle"));
            QCOMPARE(harness.item("imageModelsField")->property("text").toString(), "dall-e-3");
            harness.click("imageEditorCancelButton");
            // The sheet must be gone before the next round, or its wait for the title would be met
            // by the old sheet.
            QTRY_VERIFY(!harness.item("imageEditorTitle"));
        }

        // Trash, then Cancel, keeps it; trash, then Remove, removes it with its card.
        for (const QString &answer : {QStringLiteral("cancelButton"), QStringLiteral("confirmButton")}) {
            // The second round needs this card again, so it also relies on Cancel in the first
            // round having kept it.
            QQuickItem *card = harness.item("imageProviderCard_" + idText(first));
            QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                              centreOfChild(card, "removeImageProviderButton"));
            QTRY_VERIFY(harness.item("alertMessage"));
            QCOMPARE(harness.item("alertMessage")->property("text").toString(),
                     "This deletes the saved key (if any) and model list for Older.");
            harness.click(answer);
            QTRY_VERIFY(!harness.item("alertMessage"));
        }
        QTRY_VERIFY(!harness.item("imageProviderCard_" + idText(first)));
        // Equal in full to the copy taken after adding, so the two cancelled edits must have
        // changed nothing either.
        QCOMPARE(f.store.configs(), QList<ImageProviderConfig>{added});
    }
};
OVRI_TEST(ImageProvidersPageTest);

#include "tst_imageproviderspage.moc"
