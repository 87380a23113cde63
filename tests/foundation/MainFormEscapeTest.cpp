#include "foundation/MainUnit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RealMessages.h"
#include "tests/support/TabReveal.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QtTest>

#include <memory>

namespace
{
const QString closeQuestion = "Do you want to close the \"Domusterra\" application?";

// Opens the control's popup as a user does: a drop-down list, the calendar of a date field (a
// click on its arrow) or a list's context menu.
void OpenPopup(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->showPopup();
    } else if (qobject_cast<QDateEdit *>(control)) {
        // The arrow is at the right end of the field.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(control->width() - 4, control->height() / 2));
    } else {
        Q_EMIT control->customContextMenuRequested(QPoint(5, 5));
    }
}

// Escape as the window system hands it over, to the window that has the keyboard.
void PressEscape()
{
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
}
}

// Escape in the main window: in an open drop-down list, calendar or menu it only closes that;
// on a control it asks whether to close the program. The real message boxes are counted.
class MainFormEscapeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;

private Q_SLOTS:
    void initTestCase()
    {
        world = std::make_unique<ProgramWorld>();
        world->LogInAs(1);
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        MainForm->activateWindow();
        QTRY_VERIFY(MainForm->isActiveWindow());
    }

    void escapeClosesAPopupThenAsks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("Search tab: what to search") << "ComboBox5";
        QTest::newRow("Search tab: which column") << "ComboBox6";
        QTest::newRow("Agents page: Sex") << "ComboBox1";
        QTest::newRow("Agents page: the calendar") << "DateTimePicker1";
        QTest::newRow("Agents page: the list's menu") << "ListView1";
    }

    void escapeClosesAPopupThenAsks()
    {
        QFETCH(QString, control);
        auto *widget = MainForm->findChild<QWidget *>(control);
        QVERIFY(widget);
        Reveal(widget);
        widget->setFocus();
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            QVERIFY2(combo->count() > 1, "a list to choose from");

        OpenPopup(widget);
        QTRY_VERIFY(QApplication::activePopupWidget());
        const QPointer<QWidget> popup = QApplication::activePopupWidget();
        QCOMPARE(RealMessages(PressEscape), QStringList());
        QVERIFY(!popup || !popup->isVisible());
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(MainForm->isVisible());

        // The popup closed, the next Escape asks, as on any control. The window system gives the
        // main window the keyboard back, which the offscreen platform leaves to the test.
        MainForm->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), widget);
        QCOMPARE(RealMessages(PressEscape), QStringList{closeQuestion});
        QVERIFY(MainForm->isVisible());
    }

    void cleanupTestCase() { world.reset(); }
};

QTEST_MAIN(MainFormEscapeTest)
#include "MainFormEscapeTest.moc"
