/*
 * Checks the help window: it starts empty and read-only and is not modal. Each ShowHelpText
 * replaces the text. Closing it, by close() or Escape, empties it. It must still take keys when a
 * modal dialog is what opened it.
 */
#include "foundation/HintHelpUnit.h"
#include "foundation/QZDebugUnit.h"

#include <QTextEdit>
#include <QtTest>

class HintHelpFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Another test in the same program may already have created the global debug object.
        if (!dbg)
            dbg = new QZDebug;
    }

    void StartsEmpty()
    {
        THintHelpForm form;
        QVERIFY(form.RichEdit1->toPlainText().isEmpty());
        QVERIFY(form.RichEdit1->isReadOnly());
        QVERIFY(!form.isModal());
    }

    // Text from the previous request must not stay, even when the window is still open.
    void SecondRequestLeavesOnlyItsText()
    {
        THintHelpForm form;
        form.ShowHelpText("First help\nwith two lines");
        QVERIFY(form.isVisible());
        form.ShowHelpText("Second help");
        QVERIFY(form.isVisible());
        QCOMPARE(form.RichEdit1->toPlainText(), QString("Second help"));
    }

    // Emptying happens on close, so a later plain show() finds nothing left.
    void ReopenedWithoutTextIsEmpty()
    {
        THintHelpForm form;
        form.ShowHelpText("Some help");
        form.close();
        QVERIFY(form.RichEdit1->toPlainText().isEmpty());
        form.show();
        QVERIFY(form.RichEdit1->toPlainText().isEmpty());
    }

    void EscapeClosesAndEmpties()
    {
        THintHelpForm form;
        form.ShowHelpText("Some help");
        form.RichEdit1->setFocus();
        QTest::keyClick(form.RichEdit1, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QVERIFY(form.RichEdit1->toPlainText().isEmpty());
    }

    // A calculator runs modally and shows the help beside itself: the help must still take
    // keys, here the Escape that closes it, delivered as the window system delivers them.
    void StaysUsableBesideAModalCaller()
    {
        THintHelpForm form;
        QDialog caller;
        caller.setWindowModality(Qt::ApplicationModal);
        caller.show();
        QVERIFY(QTest::qWaitForWindowExposed(&caller));

        // The modal caller is passed along; the form must become exposed even though the caller
        // blocks other windows.
        form.ShowHelpText("Depreciation help", &caller);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
        // Key delivery through the window may be deferred, so the check is retried until it holds
        // or times out.
        QTRY_VERIFY(!form.isVisible());
    }
};

QTEST_MAIN(HintHelpFormTest)
#include "HintHelpFormTest.moc"
