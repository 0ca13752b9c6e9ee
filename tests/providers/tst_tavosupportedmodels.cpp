/*
 * Checks that filterSupported keeps the models whose id is in the catalogue, in the order given,
 * and that defaultDisplayName prefers a supplied non-empty name, then the catalogue's own, then
 * the bare id.
 */
#include "providers/TavoSupportedModels.h"
#include "support/TestMain.h"

#include <QTest>

class TavoSupportedModelsTest : public QObject {
    Q_OBJECT

    static APIModel model(const QString &id) { return APIModel{id, std::nullopt, std::nullopt, std::nullopt}; }

private slots:
    void onlyCatalogueIdsPassInTheirOrder()
    {
        QCOMPARE(TavoSupportedModels::catalog().size(), 49);
        // Agnes is dropped while agnes is kept, so an id has to match in case as well as in
        // spelling.
        const QList<APIModel> given = {model("sonnet-5"), model("gpt-4o"), model("GPT-5.5"), model("Agnes"),
                                       model("agnes")};
        const QList<APIModel> kept = TavoSupportedModels::filterSupported(given);
        QCOMPARE(kept, (QList<APIModel>{model("sonnet-5"), model("agnes")}));
    }

    void displayNames()
    {
        using TavoSupportedModels::defaultDisplayName;
        QCOMPARE(defaultDisplayName("opus-4.8", std::nullopt), QStringLiteral("Claude Opus 4.8"));
        QCOMPARE(defaultDisplayName("opus-4.8", QString()), QStringLiteral("Claude Opus 4.8"));
        QCOMPARE(defaultDisplayName("opus-4.8", QStringLiteral("Opus")), QStringLiteral("Opus"));
        QCOMPARE(defaultDisplayName("unknown-x", std::nullopt), QStringLiteral("unknown-x"));
    }
};
OVRI_TEST(TavoSupportedModelsTest);

#include "tst_tavosupportedmodels.moc"
