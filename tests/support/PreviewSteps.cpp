/*
 * Drives a picture list through real mouse clicks and key presses, and records after each step
 * which picture the preview shows and which rows are selected. Pictures gives three pictures whose
 * sizes tell them apart. Cases pairs each step with what should be seen after it. Run sends a
 * case's steps through Do, reads the shown size through the caller's function and turns it into
 * text with Seen. A failed check inside Do stops the run, so the returned list comes out shorter
 * than the case and the comparison fails.
 */
#include "tests/support/PreviewSteps.h"

#include "tests/support/TestPictures.h"

#include <QApplication>
#include <QKeySequence>
#include <QTreeWidget>
#include <QtTest>

namespace PreviewSteps
{
namespace
{
// The names decide the encoding in Pictures: only a name ending in .bmp is encoded as BMP, the
// others as JPG.
const QString four = "flat4.jpg", five = "flat5.bmp", six = "flat6.jpg";
// A step that is neither a click nor a key: it puts the focus into the list with the Tab reason,
// without sending a key event.
const QString tabbedInto = "the focus comes with the Tab key";

// The first top-level row whose first column reads name, or null when none does, which Do reports
// as a failed step.
QTreeWidgetItem *Row(QTreeWidget *list, const QString &name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name)
            return list->topLevelItem(i);
    return nullptr;
}

// The sizes differ, so at most one picture matches; any other size reads "another picture".
// Selected rows follow list order, so a shift-click upwards from flat6 to flat4 still reads flat4
// flat5 flat6.
QString Seen(const QTreeWidget *list, const QSize &size)
{
    QString shown = "another picture";
    for (const Picture &picture : Pictures())
        if (picture.size == size)
            shown = picture.name;
    QStringList selected;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            selected << list->topLevelItem(i)->text(0);
    return shown + " | " + selected.join(" ");
}

void Do(QTreeWidget *list, const QString &step)
{
    if (step == tabbedInto) {
        // The focus is cleared and the window made active first, so that setFocus makes the list
        // the application's focus widget and hasFocus holds.
        list->clearFocus();
        QApplication::setActiveWindow(list->window());
        list->setFocus(Qt::TabFocusReason);
        QVERIFY(list->hasFocus());
        return;
    }
    // No prefix here is the start of another, so at most one of them matches a step.
    static const QList<std::pair<QString, Qt::KeyboardModifiers>> clicks{
        {"click ", Qt::NoModifier}, {"shift-click ", Qt::ShiftModifier}, {"ctrl-click ", Qt::ControlModifier}};
    for (const auto &[click, modifiers] : clicks)
        if (step.startsWith(click)) {
            // The row name is what follows the prefix: "click flat5.bmp" gives flat5.bmp.
            QTreeWidgetItem *row = Row(list, step.mid(click.size()));
            QVERIFY2(row, qPrintable("no row for " + step));
            // An invalid rectangle means the row is not laid out on screen, where a click would
            // miss it.
            const QRect area = list->visualItemRect(row);
            QVERIFY2(area.isValid(), qPrintable("the row of " + step + " is not shown"));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, area.center());
            return;
        }
    // "Shift+Down" parses to the Down key with Shift as its modifier; a text that parses to no
    // key, or to more than one, fails the test.
    const QKeySequence key(step);
    QVERIFY2(key.count() == 1 && key[0].key() != Qt::Key_unknown, qPrintable("no key " + step));
    QTest::keyClick(list, key[0].key(), key[0].keyboardModifiers());
}
}

// Seen names the picture by its size alone, so these sizes must stay distinct.
QList<Picture> Pictures()
{
    // Sizes that no other picture of the tests has, the default picture's included.
    QList<Picture> pictures{{four, {}, {7, 3}}, {five, {}, {9, 5}}, {six, {}, {11, 6}}};
    for (Picture &picture : pictures)
        picture.bytes = TestPictures::Encoded(picture.size, picture.name.endsWith(".bmp") ? "BMP" : "JPG");
    return pictures;
}

QList<std::pair<QString, QStringList>> Cases()
{
    return {
        {"shift-click, then a click on the row clicked last",
         {"click " + four, four + " | " + four,
          "shift-click " + five, five + " | " + four + " " + five,
          "click " + five, five + " | " + five}},
        {"shift-click upwards, then a click inside the range",
         {"click " + six, six + " | " + six,
          "shift-click " + four, four + " | " + four + " " + five + " " + six,
          "click " + five, five + " | " + five}},
        // A row deselected with the control key is the current one: its picture is shown.
        {"ctrl-clicks on and off",
         {"click " + four, four + " | " + four,
          "ctrl-click " + six, six + " | " + four + " " + six,
          "ctrl-click " + four, four + " | " + six,
          "click " + six, six + " | " + six}},
        {"arrow keys",
         {"click " + four, four + " | " + four,
          "Down", five + " | " + five,
          "Shift+Down", six + " | " + five + " " + six,
          "Up", five + " | " + five,
          "End", six + " | " + six,
          "Shift+Home", four + " | " + four + " " + five + " " + six}},
        // The focus makes the first row current, but the user has chosen none yet.
        {"the focus coming, then Space",
         {tabbedInto, "another picture | ",
          "Space", four + " | " + four}},
        // The control key moves the current row alone; the selection stays.
        {"arrow keys with the control key",
         {"click " + four, four + " | " + four,
          "Ctrl+Down", five + " | " + four,
          "Ctrl+Space", five + " | " + four + " " + five,
          "Ctrl+Up", four + " | " + four + " " + five}},
    };
}

// Steps sit at even indexes and what is expected at odd ones, so the loop advances by two and the
// result has the same shape as the case.
QStringList Run(QTreeWidget *list, const std::function<QSize()> &shown, const QStringList &steps)
{
    QStringList seen;
    for (int i = 0; i < steps.size(); i += 2) {
        Do(list, steps.at(i));
        // A QVERIFY in Do returns only from Do, so the failure is checked here to stop the
        // remaining steps.
        if (QTest::currentTestFailed())
            break;
        seen << steps.at(i) << Seen(list, shown());
    }
    return seen;
}
}
