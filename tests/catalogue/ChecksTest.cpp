/*
 * Checks rights and ownership in QZChecks and the main form, each read from the database at the
 * moment of the check, not from the login state or the tree. One ProgramWorld lives for the whole
 * run, while each test gets a new CatalogueScene, a login as its agent Ana and a ScriptedPrompt
 * that records what the user is told. A test changes rows by SQL after the login, then compares
 * what the check returns with the texts the prompt recorded.
 */
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZProductsStore.h"
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/catalogue/RefusalTexts.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"

#include <QLineEdit>
#include <QtTest>

#include <memory>

// Rights and ownership read at the moment of change, whatever the login state and the tree say.
class ChecksTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<CatalogueScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    void Exec(const QString &sql) { world->database.Exec(sql); }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    // The scene is built before the login, since the login needs Ana's id from it.
    void init()
    {
        scene = std::make_unique<CatalogueScene>(*world);
        world->LogInAs(scene->ana);
        prompt = std::make_unique<ScriptedPrompt>();
    }

    // Clearing the login state means no test inherits a rank or user that another test set on
    // mainConfig.
    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    // change is run with %1 as Ana's id, and loginRank is the rank mainConfig holds as if read at
    // login. In "promoted since the login", the login says 1 (User) but the row says 0, and the
    // expected answer is Administrator, so the stored rank wins. With his row gone, a login rank
    // of 0 still gives no rights.
    void theRankAsStoredNow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("loginRank");
        QTest::addColumn<bool>("administrator");
        QTest::newRow("a User") << "" << 1 << false;
        QTest::newRow("promoted since the login") << "UPDATE users SET `rank`=0 WHERE id=%1" << 1 << true;
        QTest::newRow("demoted since the login") << "UPDATE users SET `rank`=1 WHERE id=%1" << 0 << false;
        QTest::newRow("his row gone") << "DELETE FROM users WHERE id=%1" << 0 << false;
    }

    // Both checks run, but only CategoryRights tells, and only on refusal: the prompt then holds
    // the rights message exactly once.
    void theRankAsStoredNow()
    {
        QFETCH(QString, change);
        QFETCH(int, loginRank);
        QFETCH(bool, administrator);
        if (!change.isEmpty())
            Exec(change.arg(scene->ana));
        mainConfig->currentUserRank = loginRank;
        QCOMPARE(QZChecks::IsAdministrator(), administrator);
        QCOMPARE(QZChecks::CategoryRights(), administrator);
        QCOMPARE(prompt->Texts(), administrator ? QStringList{} : QStringList{QZChecks::categoryRightsMessage});
    }

    // With nobody logged in, user id 0 is refused even for the foreign product, and not even the
    // Administrator's own row counts as his.
    void nobodyLoggedInHasNoRights()
    {
        mainConfig->ClearLoginState();
        QVERIFY(!QZChecks::IsAdministrator());
        QCOMPARE(QZChecks::ProductRefusalFor(0, scene->foreign), QZChecks::productRightsMessage);
        QVERIFY(!QZChecks::IsOwnAgent(1, "Administrator"));
    }

    // An empty refusal means the change is allowed. A private product that was Ana's but now has
    // agent_id 1 is refused like any other's, and a deleted product gets its own text instead of
    // the rights message.
    void ownOrPublicAsStoredNow_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");   // none: empty
        const QString rights = QZChecks::productRightsMessage;
        QTest::newRow("own and private") << "Cottage" << "UPDATE products SET public=0 WHERE id=%1" << QString();
        QTest::newRow("another's, public") << "Foreign" << "" << QString();
        QTest::newRow("another's, private") << "Foreign" << "UPDATE products SET public=0 WHERE id=%1" << rights;
        QTest::newRow("own, given away since") << "Cottage"
                                               << "UPDATE products SET public=0, agent_id=1 WHERE id=%1" << rights;
        QTest::newRow("gone") << "Cottage" << "DELETE FROM products WHERE id=%1" << RefusalTexts::productGone;
    }

    // ProductRefusalFor and MayModifyProduct must agree, and across both calls the prompt holds
    // the refusal just once.
    void ownOrPublicAsStoredNow()
    {
        QFETCH(QString, product);
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        const int id = product == "Cottage" ? scene->cottage : scene->foreign;
        if (!change.isEmpty())
            Exec(change.arg(id));
        QCOMPARE(QZChecks::ProductRefusalFor(mainConfig->currentUserId, id), refusal);
        QCOMPARE(QZChecks::MayModifyProduct(id), refusal.isEmpty());
        QCOMPARE(prompt->Texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    }

    // path is written to the agent's row after %1 and %2 are replaced. With Ana as 3, "/1/39/…"
    // and "/1/93/…" hold 3 only as part of another id, never as a segment of its own, so the agent
    // is not hers.
    void anAgentInTheUsersSubtree_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("path");   // %1 the user, %2 the agent; empty: as seeded
        QTest::addColumn<bool>("own");
        QTest::newRow("below him") << "Zed" << "" << true;
        QTest::newRow("himself") << "Ana" << "" << true;
        QTest::newRow("inactive below him") << "Ghost" << "" << true;
        QTest::newRow("beside him") << "Other" << "" << false;
        QTest::newRow("moved away since") << "Zed" << "/1/%2/" << false;
        QTest::newRow("a longer id is no segment") << "Zed" << "/1/%19/%2/" << false;
        QTest::newRow("a shorter id is no segment") << "Zed" << "/1/9%1/%2/" << false;
    }

    void anAgentInTheUsersSubtree()
    {
        QFETCH(QString, agent);
        QFETCH(QString, path);
        QFETCH(bool, own);
        const QHash<QString, int> ids{
            {"Zed", scene->zed}, {"Ana", scene->ana}, {"Ghost", scene->ghost}, {"Other", scene->other}};
        const int id = ids[agent];
        if (!path.isEmpty()) {
            // %1 is replaced first, so "%19" becomes Ana's id followed by 9 rather than matching
            // %2.
            path.replace("%1", QString::number(scene->ana)).replace("%2", QString::number(id));
            Exec(QString("UPDATE users SET path='%1' WHERE id=%2").arg(path).arg(id));
        }
        QCOMPARE(QZChecks::IsOwnAgent(id, agent), own);
        QCOMPARE(prompt->Texts(),
                 own ? QStringList{} : QStringList{"Agent \"" + agent + "\" is no longer one of your agents."});
    }

    // Barn is first Ana's and selected. Once its row names Other, the check refuses, tells why,
    // drops the product's node, sets ProductId back to 0 and empties the edit that showed it.
    void aProductNoLongerAssignedIsRefused()
    {
        MainForm->TreeView1->setCurrentItem(mainFormDomusterra->GetNodeById(scene->barn, "products"));
        QCOMPARE(mainFormDomusterra->ProductId, scene->barn);
        QVERIFY(mainFormDomusterra->CheckAssignedToAg(scene->barn));
        Exec(QString("UPDATE products SET agent_id=%1 WHERE id=%2").arg(scene->other).arg(scene->barn));

        QCOMPARE(mainFormDomusterra->IsAssignedToAg(scene->ana, scene->barn), false);
        QVERIFY(!mainFormDomusterra->CheckAssignedToAg(scene->barn));

        QCOMPARE(prompt->Texts(), QStringList{"Product \"Barn\" is not assigned to you anymore."});
        QCOMPARE(mainFormDomusterra->GetNodeById(scene->barn, "products"), nullptr);
        QCOMPARE(mainFormDomusterra->ProductId, 0);
        QVERIFY(MainForm->Edit15->text().isEmpty());
    }

    // An id with no row gives false and does not raise.
    void assignmentOfAMissingProductIsFalse()
    {
        QCOMPARE(mainFormDomusterra->IsAssignedToAg(scene->ana, 999999), false);
        QCOMPARE(mainFormDomusterra->IsAssignedToAg(scene->ana, scene->cottage), true);
        QCOMPARE(mainFormDomusterra->IsAssignedToAg(scene->other, scene->cottage), false);
    }

    // FailingWrites makes writes to products fail. Write then tells FailingWrites::told, returns
    // false, and leaves the row active. The requests are cleared so that the read afterwards is
    // checked alone: it succeeds and tells nothing.
    void aFailedWriteIsToldAndReportedAsFailed()
    {
        FailingWrites refused(world->database, "products");
        QVERIFY(!QZChecks::Write("test", [this] { QZProductsStore::SetActive(scene->cottage, scene->ana, false); }));
        QCOMPARE(prompt->Texts(), QStringList{FailingWrites::told});
        QCOMPARE(world->database.Scalar(QString("SELECT active FROM products WHERE id=%1").arg(scene->cottage)).toInt(),
                 1);
        prompt->requests.clear();
        QVERIFY(QZChecks::Write("test", [this] { QZProductsStore::Row(scene->cottage); }));
        QVERIFY(prompt->requests.isEmpty());
    }
};

QTEST_MAIN(ChecksTest)
#include "ChecksTest.moc"
