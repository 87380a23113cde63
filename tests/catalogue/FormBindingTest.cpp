/*
 * Checks QZFormBinding, which ties controls, found on a widget by object name, to columns by kind:
 * Fill shows a hash of column values in the controls and Collect reads them back in the form they
 * are written. One form with six controls is built once and shared by every test, so each Fill
 * overwrites what the test before left. A control whose type does not match its bound kind raises
 * Exception.
 */
#include "catalogue/QZFormBindingUnit.h"
#include "platform/errors/Exception.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

// A form's controls bound to columns: what Fill shows and what Collect gives back for writing.
class FormBindingTest : public QObject
{
    Q_OBJECT

    QWidget form;
    // Each entry gives the control's object name, its column and its kind, and the kind must match
    // the control's type.
    const QZFormBinding binding{{{"Name", "name", QZBindingKind::Text},
                                 {"Notes", "notes", QZBindingKind::Text},
                                 {"Phone", "phone", QZBindingKind::Phone},
                                 {"Rooms", "rooms", QZBindingKind::Number},
                                 {"Born", "born", QZBindingKind::Date},
                                 {"Sex", "sex", QZBindingKind::Combo}}};

    // Each control is parented to the form, so findChild finds it and the form owns it.
    template <typename Control>
    Control *Add(const char *name)
    {
        auto *control = new Control(&form);
        control->setObjectName(name);
        return control;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Add<QLineEdit>("Name");
        Add<QPlainTextEdit>("Notes");
        Add<QLineEdit>("Phone");
        Add<QLineEdit>("Rooms");
        Add<QDateEdit>("Born");
        Add<QComboBox>("Sex")->addItems({"Male", "Female"});
    }

    void fillShowsEachColumn()
    {
        binding.Fill(&form, {{"name", " Ana "}, {"notes", "two\nlines"}, {"phone", "123 45"}, {"rooms", 3},
                             {"born", QDate(1980, 5, 6)}, {"sex", "Female"}});
        QCOMPARE(form.findChild<QLineEdit *>("Name")->text(), QString(" Ana "));
        QCOMPARE(form.findChild<QPlainTextEdit *>("Notes")->toPlainText(), QString("two\nlines"));
        QCOMPARE(form.findChild<QLineEdit *>("Rooms")->text(), QString("3"));
        QCOMPARE(form.findChild<QDateEdit *>("Born")->date(), QDate(1980, 5, 6));
        QCOMPARE(form.findChild<QComboBox *>("Sex")->currentText(), QString("Female"));

        // A missing value empties its control.
        binding.Fill(&form, {{"born", QDate(2000, 1, 2)}, {"sex", "Male"}});
        QVERIFY(form.findChild<QLineEdit *>("Name")->text().isEmpty());
        QVERIFY(form.findChild<QPlainTextEdit *>("Notes")->toPlainText().isEmpty());
    }

    void collectGivesWhatIsWritten()
    {
        // Collect trims text, including the plain text's newlines, gives the number as text "4"
        // and the date as "yyyy-MM-dd" text. The phone comes back in another form than it was
        // typed.
        binding.Fill(&form, {{"name", " \tAna \n"}, {"notes", "\n two \n"}, {"phone", " 12 3 "}, {"rooms", " 4 "},
                             {"born", QDate(1975, 3, 4)}, {"sex", "Female"}});
        QCOMPARE(binding.Collect(&form),
                 (QVariantHash{{"name", "Ana"}, {"notes", "two"}, {"phone", "012030"}, {"rooms", "4"},
                               {"born", "1975-03-04"}, {"sex", "Female"}}));
    }

    // Unlike a missing text, which empties its control, an invalid date keeps the date shown
    // before.
    void anInvalidDateLeavesThePicker()
    {
        binding.Fill(&form, {{"born", QDate(1990, 7, 8)}});
        binding.Fill(&form, {{"name", "Ana"}, {"born", QVariant()}});
        QCOMPARE(form.findChild<QDateEdit *>("Born")->date(), QDate(1990, 7, 8));
    }

    // FillInOrder takes the values in binding order: Name gets "Ana" and Notes is emptied, while
    // Phone and Rooms, having no value, keep "old".
    void fillInOrderStopsAfterTheLastText()
    {
        binding.Fill(&form, {{"name", "old"}, {"notes", "old"}, {"phone", "old"}, {"rooms", "old"}});
        binding.FillInOrder(&form, {"Ana", ""});
        QCOMPARE(form.findChild<QLineEdit *>("Name")->text(), QString("Ana"));
        QCOMPARE(form.findChild<QPlainTextEdit *>("Notes")->toPlainText(), QString());
        QCOMPARE(form.findChild<QLineEdit *>("Phone")->text(), QString("old"));
        QCOMPARE(form.findChild<QLineEdit *>("Rooms")->text(), QString("old"));
    }

    // Notes is a plain-text edit bound as a Date. Even Fill with no values raises, so the kind is
    // checked whatever the values.
    void aControlOfAnotherKindRaises()
    {
        const QZFormBinding wrong({{"Notes", "notes", QZBindingKind::Date}});
        QVERIFY_THROWS_EXCEPTION(Exception, wrong.Collect(&form));
        QVERIFY_THROWS_EXCEPTION(Exception, wrong.Fill(&form, {}));
    }
};

QTEST_MAIN(FormBindingTest)
#include "FormBindingTest.moc"
