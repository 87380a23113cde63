#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/ProgramWorld.h"

#include <QLineEdit>
#include <QtTest>

// After a login the window is reset, then the catalogue's tab is loaded before any other tab.
class InitMainFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theCatalogueComesRightAfterTheReset()
    {
        ProgramWorld world;
        const CatalogueScene scene(world);
        QStringList seen;
        // A later tab notes what it finds when its turn comes.
        QZSubsystems::RegisterTabInit(QZSubsystems::Tab::Transactions, [&seen] {
            seen << QString("Transactions after %1 nodes").arg(MainForm->TreeView1->Nodes().size());
        });
        MainForm->Edit15->setText("left over");
        new QTreeWidgetItem(MainForm->TreeView1, QStringList{"left over"});

        world.LogInAs(scene.ana);

        // The reset emptied what was left; the catalogue then built its tree.
        QCOMPARE(CatalogueScene::Outline(MainForm->TreeView1).first(), QString("Ana"));
        QCOMPARE(MainForm->TreeView1->topLevelItemCount(), 1);
        QVERIFY(MainForm->Edit15->text().isEmpty());
        QCOMPARE(seen, QStringList{QString("Transactions after %1 nodes").arg(MainForm->TreeView1->Nodes().size())});
        QZSubsystems::RegisterTabInit(QZSubsystems::Tab::Transactions, nullptr);
    }
};

QTEST_MAIN(InitMainFormTest)
#include "InitMainFormTest.moc"
