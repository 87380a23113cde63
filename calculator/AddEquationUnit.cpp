/*
 * Edits a stored equation or writes a new one in a modal dialog, then inserts, replaces or updates
 * a row of the equations table. The dialog has a name, an expression typed from a restricted
 * keyboard or the keypad buttons, and a combo box that inserts eqConst->productPrice.
 * QZShowModalForEdit sets equationId before exec, and showEvent then calls FillForm to load that
 * row or the new-equation defaults. BitBtn21Click picks UpdateEquation or Save by equationId, and
 * done clears every field and equationId on any close. Every key press meant for Memo1 goes
 * through eventFilter, which drops what Memo1KeyPress refuses.
 */
#include "calculator/AddEquationUnit.h"

#include "calculator/QZEqConstUnit.h"
#include "calculator/QZEquationRunUnit.h"
#include "calculator/QZEquationsLinkUnit.h"
#include "calculator/QZEquationsStore.h"
#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZFieldCheckUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZNamedSave.h"
#include "foundation/QZPageFillUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "schemator/QZSchemaUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

TAddEquationForm *AddEquationForm = nullptr;

namespace
{
const QString scope = "TAddEquationForm::";
// The characters Memo1KeyPress lets through besides its control codes; they match the keypad
// captions one for one.
const QString keypadCharacters = "0123456789.()+-*/";
// Shown both when FillForm cannot read the equation and when UpdateEquation finds its row gone
// under the lock.
const QString gone = "The equation is not anymore available.";

// The start shared by the name messages: Named("Tax") gives An equation named "Tax". Save passes
// it alone to QZNamedSave::Replaces, and NameTaken adds " already exists.".
QString Named(const QString &name)
{
    return "An equation named \"" + name + "\"";
}

QString NameTaken(const QString &name)
{
    return Named(name) + " already exists.";
}

// With autoDefault off, a button does not become the dialog's default when it takes focus, so
// Enter does not press it.
QPushButton *NewButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// Adds a named action to the memo's context menu and returns it for the connect calls in the
// constructor.
QAction *Entry(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// The character code a key types: Ctrl with a letter types its control code (Ctrl+C 3,
// Ctrl+V 22), Enter 13, Backspace 8; 0 for a key that types nothing (arrows, Delete, Escape).
int TypedCode(const QKeyEvent &event)
{
    const int key = event.key();
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    // Enter gives 13 and Ctrl+Enter 10; neither is a keypad character, so the memo never gets a
    // line break typed.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return control ? 10 : 13;
    // Backspace gives 8, which Memo1KeyPress lets through; Ctrl+Backspace gives 127, which it
    // drops.
    if (key == Qt::Key_Backspace)
        return control ? 127 : 8;
    // With Ctrl, only letters give a code: Ctrl+B gives Key_B - Key_A + 1 = 2, and other Ctrl keys
    // give 0, so they pass.
    if (control)
        return key >= Qt::Key_A && key <= Qt::Key_Z ? key - Qt::Key_A + 1 : 0;
    // A key without Ctrl gives its first printable character; keys whose text is empty or
    // unprintable give 0.
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint() ? text.at(0).unicode() : 0;
}
}

TAddEquationForm::TAddEquationForm(QWidget *parent) : QDialog(parent)
{
    QZDialogKit::SetUpDialog(*this, "AddEquationForm", "Add Equation");
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(11);
    setFont(tahoma);

    Label1 = new QLabel("Name");
    Label1->setObjectName("Label1");
    Edit1 = new QLineEdit;
    Edit1->setObjectName("Edit1");
    // The name is held to 128 characters; CheckForm still checks it against the column's own type.
    Edit1->setMaxLength(128);
    Label1->setBuddy(Edit1);

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus instead of typing a tab, which Memo1KeyPress would drop anyway.
    Memo1->setTabChangesFocus(true);
    // Sends every event for Memo1 to eventFilter first, where refused key presses are stopped.
    Memo1->installEventFilter(this);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PM1SelectAll = Entry(PopupMenu1, "PM1SelectAll", "Select All");
    PM1Undo = Entry(PopupMenu1, "PM1Undo", "Undo");
    PM1Cut = Entry(PopupMenu1, "PM1Cut", "Cut");
    PM1Copy = Entry(PopupMenu1, "PM1Copy", "Copy");
    Paste1 = Entry(PopupMenu1, "Paste1", "Paste");
    PopupMenu1->addSeparator();
    PM1Delete = Entry(PopupMenu1, "PM1Delete", "Delete");
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the request's point is in viewport coordinates, so it is mapped from the
    // viewport and not from Memo1.
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(point)); });
    connect(PM1SelectAll, &QAction::triggered, Memo1, &QPlainTextEdit::selectAll);
    connect(PM1Undo, &QAction::triggered, Memo1, &QPlainTextEdit::undo);
    connect(PM1Cut, &QAction::triggered, Memo1, &QPlainTextEdit::cut);
    connect(PM1Copy, &QAction::triggered, Memo1, &QPlainTextEdit::copy);
    connect(Paste1, &QAction::triggered, Memo1, &QPlainTextEdit::paste);
    // Removes only the selection; with nothing selected the memo is unchanged.
    connect(PM1Delete, &QAction::triggered, this, [this] { Memo1->textCursor().removeSelectedText(); });

    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName("ComboBox1");
    BitBtn0 = NewButton("BitBtn0", "Add");
    // Puts the combo's trimmed current text, eqConst->productPrice, at the memo's cursor,
    // bypassing the key filter that would drop its characters.
    connect(BitBtn0, &QPushButton::clicked, this, [this] { Insert(QZString::Trim(ComboBox1->currentText())); });

    const QStringList captions{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ".", "(", ")", "+", "-", "*", "/"};
    for (int index = 0; index < captions.size(); ++index) {
        QPushButton *button = NewButton("BitBtn" + QString::number(index + 1), captions.at(index));
        // Each button keeps its own caption by value, so pressing "5" inserts "5" after the loop
        // has ended.
        connect(button, &QPushButton::clicked, this, [this, text = captions.at(index)] { Insert(text); });
        // Keypad keeps the captions' order: index 0 is "1", 9 is "0", 10 is ".", and 11 to 16 are
        // the three bracket and operator pairs.
        Keypad << button;
    }
    BitBtn18 = NewButton("BitBtn18", "%");
    BitBtn19 = NewButton("BitBtn19", "(A)Modulo(B)");
    CheckBox1 = new QCheckBox("Cyclic");
    CheckBox1->setObjectName("CheckBox1");
    QFont bold = CheckBox1->font();
    bold.setBold(true);
    CheckBox1->setFont(bold);
    // These three are parented to the dialog but in no layout and hidden. CheckBox1 is still read
    // as the cyclic flag by Save and UpdateEquation, and it is unchecked for a new equation and on
    // every close.
    for (QWidget *unused : std::initializer_list<QWidget *>{BitBtn18, BitBtn19, CheckBox1}) {
        unused->setParent(this);
        unused->hide();
    }
    BitBtn20 = NewButton("BitBtn20", "Test");
    BitBtn21 = NewButton("BitBtn21", "Save");
    // Test computes the memo text without saving anything.
    connect(BitBtn20, &QPushButton::clicked, this, &TAddEquationForm::Test);
    connect(BitBtn21, &QPushButton::clicked, this, &TAddEquationForm::BitBtn21Click);
    // Enter in the name saves just as the Save button does.
    connect(Edit1, &QLineEdit::returnPressed, this, &TAddEquationForm::BitBtn21Click);

    // The keypad on a grid of six columns: a digit takes two, "0" four, a pair three each.
    auto *keypad = new QGridLayout;
    // Row digit/3 and column digit%3*2: Keypad[4], "5", goes to row 1, columns 2 and 3.
    for (int digit = 0; digit < 9; ++digit)
        keypad->addWidget(Keypad.at(digit), digit / 3, digit % 3 * 2, 1, 2);
    keypad->addWidget(Keypad.at(9), 3, 0, 1, 4);
    keypad->addWidget(Keypad.at(10), 3, 4, 1, 2);
    // Rows 4 to 6 hold "(" ")", "+" "-" and "*" "/", each pair on one row.
    for (int pair = 0; pair < 3; ++pair) {
        keypad->addWidget(Keypad.at(11 + 2 * pair), 4 + pair, 0, 1, 3);
        keypad->addWidget(Keypad.at(12 + 2 * pair), 4 + pair, 3, 1, 3);
    }
    // The empty stretching row 7 pushes Test and Save to the bottom of the keypad column.
    keypad->setRowStretch(7, 1);
    keypad->addWidget(BitBtn20, 8, 0, 1, 3);
    keypad->addWidget(BitBtn21, 8, 3, 1, 3);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit1, 0, 1, 1, 3);
    layout->addWidget(Memo1, 1, 0, 1, 3);
    layout->addWidget(ComboBox1, 2, 0, 1, 2);
    layout->addWidget(BitBtn0, 2, 2);
    // The keypad sits in column 3 beside the memo and the combo, spanning both their rows.
    layout->addLayout(keypad, 1, 3, 2, 1);
    // Only the name column and the memo row stretch, so extra space goes to the text fields.
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    // The list holds the variable while the size is fixed, so that it shows whole once filled.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FillComboBox1();
    WindowFit::FixSize(*this, QSize(293, 79));
    WindowFit::Centre(*this);
}

void TAddEquationForm::QZShowModalForEdit(int id)
{
    // equationId is set before exec so that FillForm, called from showEvent, loads that equation;
    // done sets it back to 0.
    QZGuard::RunVoid(scope + "QZShowModalForEdit", [this, id] {
        equationId = id;
        exec();
    });
}

void TAddEquationForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring the window is no new showing.
    if (!event->spontaneous())
        FillForm();
}

void TAddEquationForm::FillForm()
{
    QZGuard::RunVoid(scope + "FillForm", [this] {
        if (equationId != 0) {
            // A dialog that could not show its equation closes, with nothing to save.
            QZPageFill::FillDialog(
                this, shown, scope + "FillForm", {"The equation", gone},
                [this] {
                    // The clearing step for FillDialog: no earlier name or text stays visible.
                    Edit1->clear();
                    Memo1->clear();
                },
                [this] {
                    // An empty result means the equation could not be read; the dialog then shows
                    // nothing for it.
                    const std::optional<QZEquationTexts> texts = QZEquationsStore::Texts(equationId);
                    if (!texts) {
                        // The list no longer offers it when the refusal is read. The refusal is the
                        // action's one message: a list that cannot be read again adds none.
                        QZActionFailure::MarkTold();
                        // The list is refilled before the message, so it no longer offers the
                        // equation when the user reads the refusal.
                        QZEquationsLink::Current().FillListView7();
                        Prompt::ShowMessage(gone);
                        return false;
                    }
                    // Name and text are shown trimmed, while Save and UpdateEquation store them as
                    // typed.
                    Edit1->setText(QZString::Trim(texts->name));
                    Memo1->setPlainText(QZString::Trim(texts->equation));
                    return true;
                });
            // Without a shown equation, the combo refill and the focus are skipped.
            if (!shown)
                return;
        } else {
            // A placeholder name that the selectAll below lets the first keystroke replace.
            Edit1->setText("Equation Name");
            Memo1->clear();
            CheckBox1->setChecked(false);
        }
        // done clears the combo on every close, so each showing must refill it or BitBtn0 would
        // insert nothing.
        FillComboBox1();
        Edit1->setFocus();
        Edit1->selectAll();
    });
}

void TAddEquationForm::FillComboBox1()
{
    QZGuard::RunVoid(scope + "FillComboBox1", [this] {
        ComboBox1->clear();
        // The combo's only item is eqConst->productPrice, selected so that BitBtn0 inserts it
        // without a choice.
        ComboBox1->addItem(eqConst->productPrice);
        ComboBox1->setCurrentIndex(0);
    });
}

bool TAddEquationForm::CheckForm()
{
    return QZGuard::Run(scope + "CheckForm", false, [this] {
        // Blank-only fields count as empty; the first failed check prompts and ends the check.
        if (QZString::Trim(Edit1->text()).isEmpty()) {
            Prompt::ShowMessage("Please write a name for the equation");
            return false;
        }
        if (QZString::Trim(Memo1->toPlainText()).isEmpty()) {
            Prompt::ShowMessage("Please the equation content.");
            return false;
        }
        // As saved: a text cut by its column would compute another value than the one tested.
        using Schemator::QZSchema::ColumnType;
        // The untrimmed texts are checked, as Save stores them; Label1's caption names the field
        // in the message.
        return QZFieldCheck::Fits(Label1->text(), Edit1->text(), ColumnType("equations", "name"))
               && QZFieldCheck::Fits("Equation", Memo1->toPlainText(), ColumnType("equations", "equation"));
    });
}

void TAddEquationForm::Save()
{
    QZGuard::RunVoid(scope + "Save", [this] {
        if (!CheckForm())
            return;
        // As typed: the name and the text keep their blanks.
        const QString name = Edit1->text();
        const QString text = Memo1->toPlainText();
        const bool cyclic = CheckBox1->isChecked();
        // Counted before the lock to learn whether the name was taken when the user saved; an
        // empty result stops the save.
        const std::optional<int> named =
            QZActionFailure::Needed(scope + "Save", "The equations", [&name] { return QZEquationsStore::CountNamed(name); });
        if (!named)
            return;
        // The name looked at again under the lock: an equation of that name added meanwhile is not
        // replaced unasked; one gone since is added again.
        const QZChange::Outcome outcome = QZChange::Attempt(scope + "Save", QString(), [&] {
            const QZTableLocks locks({"equations"});
            // The count from before and the count under the lock go to QZNamedSave::Replaces,
            // which decides between replacing the named row and inserting a new one.
            if (QZNamedSave::Replaces(*named > 0, QZEquationsStore::CountNamed(name) > 0, Named(name), "save"))
                QZEquationsStore::ReplaceNamed(cyclic, name, text);
            else
                QZEquationsStore::Insert(cyclic, name, text);
        });
        // The list is refilled unless the change failed; the dialog stays open with equationId
        // still 0.
        if (outcome != QZChange::Outcome::Failed)
            QZEquationsLink::Current().FillListView7();
    });
}

void TAddEquationForm::UpdateEquation()
{
    QZGuard::RunVoid(scope + "UpdateEquation", [this] {
        if (!CheckForm())
            return;
        const QString name = Edit1->text();
        // The name key would refuse the change; the user is told why instead.
        const std::optional<int> named = QZActionFailure::Needed(
            scope + "UpdateEquation", "The equations", [&] { return QZEquationsStore::CountNamed(name, equationId); });
        if (!named)
            return;
        if (*named > 0) {
            Prompt::ShowMessage(NameTaken(name));
            return;
        }
        // The row and the name looked at again under the lock.
        const QZChange::Outcome outcome = QZChange::Attempt(scope + "UpdateEquation", QString(), [&] {
            const QZTableLocks locks({"equations"});
            // The row may have been deleted since the dialog was filled; the refusal carries the
            // same text as FillForm's.
            if (!QZEquationsStore::Texts(equationId))
                throw EQZRefused(gone);
            if (QZEquationsStore::CountNamed(name, equationId) > 0)
                throw EQZRefused(NameTaken(name) + "\n\nIt may have been added by another user meanwhile.");
            // The cyclic flag and the memo are read again here, inside the lock.
            QZEquationsStore::Update(equationId, CheckBox1->isChecked(), name, Memo1->toPlainText());
        });
        if (outcome != QZChange::Outcome::Failed)
            QZEquationsLink::Current().FillListView7();
    });
}

void TAddEquationForm::Test()
{
    // Computes the memo's text as it stands, untrimmed; nothing is stored.
    QZGuard::RunVoid(scope + "Test", [this] { QZEquationRun::Compute(Memo1->toPlainText()); });
}

void TAddEquationForm::BitBtn21Click()
{
    // A non-zero equationId means the dialog edits a stored equation, so saving updates it instead
    // of adding one.
    if (equationId != 0)
        UpdateEquation();
    else
        Save();
}

void TAddEquationForm::done(int result)
{
    QZGuard::RunVoid(scope + "FormClose", [this] {
        // The reset runs before QDialog::done ends exec, so the next showing starts as a new,
        // empty equation with an empty combo until FillForm refills it.
        equationId = 0;
        Edit1->clear();
        Memo1->clear();
        CheckBox1->setChecked(false);
        ComboBox1->clear();
    });
    QDialog::done(result);
}

bool TAddEquationForm::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes a refused key press, so Memo1 never receives it; every other event
    // goes on to QDialog.
    if (watched == Memo1 && event->type() == QEvent::KeyPress && !Memo1KeyPress(*static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TAddEquationForm::Memo1KeyPress(const QKeyEvent &event)
{
    const int code = TypedCode(event);
    // Code 0 (arrows, Delete, Ctrl with a non-letter) passes, and so do 2 (Ctrl+B), 3 (Ctrl+C), 8
    // (Backspace) and the keypad characters. Ctrl+A, Ctrl+V (22) and Enter (13) are dropped, so
    // pasting goes only through the context menu.
    return code == 0 || code == 2 || code == 3 || code == 8 || keypadCharacters.contains(QChar(code));
}

void TAddEquationForm::Insert(const QString &text)
{
    // Inserts at Memo1's cursor and replaces any selection there.
    Memo1->insertPlainText(text);
}
