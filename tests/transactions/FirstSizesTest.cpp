#include "foundation/QZListViewUnit.h"
#include "tests/support/LargeScreen.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "transactions/TransactionDetailsUnit.h"

#include <QApplication>
#include <QtTest>

#include <memory>

// On a screen of 1600 x 1000, the dialogs whose content a small first size would cut start
// large enough to show it.
class FirstSizesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<ScriptedPrompt> prompt;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1600, 1000));
        world = std::make_unique<ProgramWorld>();
        world->LogInAs(1);
        prompt = std::make_unique<ScriptedPrompt>();
    }

    // A finalized transaction's details show a good part of each product's rows, not three.
    void transactionDetailsShowManyProductRows()
    {
        TTransactionDetailsForm *form = TransactionDetailsForm;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        for (QZListView *list : {form->ListView1, form->ListView2}) {
            for (int i = 0; i < 50; ++i)
                list->AddRow({"Street Name", "Villa_Sea"});
            QApplication::processEvents();
            int whole = 0;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->viewport()->rect().contains(list->visualItemRect(list->topLevelItem(i))))
                    ++whole;
            QVERIFY2(whole >= 12, qPrintable(list->objectName() + ": " + QString::number(whole) + " rows"));
        }
        form->reject();
    }

    void cleanupTestCase()
    {
        prompt.reset();
        world.reset();
    }
};

QTEST_MAIN_LARGE_SCREEN(FirstSizesTest)
#include "FirstSizesTest.moc"
