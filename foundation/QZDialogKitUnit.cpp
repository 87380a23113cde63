/*
 * Builds the named controls of the record dialogs and places them. Each New function returns a
 * fresh widget that has no parent until it is placed. AddField, ButtonRow and SetUpDialog then
 * arrange these widgets into a grid of label and control pairs, a row of buttons and a modal
 * dialog. Required and the memo's length limit check what the user typed.
 */
#include "foundation/QZDialogKitUnit.h"

#include "foundation/QZStringUnit.h"
#include "platform/prompt/Prompt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace QZDialogKit
{
QLineEdit *NewEdit(const QString &name, int maxLength)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QPlainTextEdit *NewMemo(const QString &name, int maxLength)
{
    auto *memo = new QPlainTextEdit;
    memo->setObjectName(name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (maxLength > 0)
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
            const QString text = memo->toPlainText();
            if (text.size() <= maxLength)
                return;
            memo->setPlainText(text.left(maxLength));
            // Leaves the cursor after the kept text, where the next keystroke lands.
            memo->moveCursor(QTextCursor::End);
        });
    return memo;
}

QComboBox *NewEditableCombo(const QString &name, int maxLength)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(true);
    // NoInsert keeps the list to what FillPickList puts in it; the typed text stays only in the
    // edit line.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(maxLength);
    return combo;
}

void FillPickList(QComboBox *combo, const QStringList &entries)
{
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(0);
}

QDateEdit *NewDatePicker(const QString &name)
{
    auto *picker = new QDateEdit(QDate::currentDate());
    picker->setObjectName(name);
    picker->setDisplayFormat("dd MMMM yyyy");
    picker->setCalendarPopup(true);
    return picker;
}

QPushButton *NewButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    // Without this, a button inside a dialog becomes the default when it takes focus, and Enter
    // would press it.
    button->setAutoDefault(false);
    return button;
}

QLabel *RequiredNote(const QString &text)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

bool Required(const QString &text, const QString &message)
{
    // A text that trims to nothing fails, so spaces alone do not fill a required field.
    if (!QZString::Trim(text).isEmpty())
        return true;
    Prompt::ShowMessage(message);
    return false;
}

void AddField(QGridLayout *grid, int row, int pair, const QString &label, QWidget *control, int rows, int columns)
{
    auto *caption = new QLabel(label);
    // The buddy lets a mnemonic in the label's text (an "&") move focus to the control.
    caption->setBuddy(control);
    // Each pair takes two grid columns: pair 0 puts its label in column 0 and its control in
    // column 1, and pair 1 uses columns 2 and 3.
    grid->addWidget(caption, row, pair * 2, Qt::AlignTop);
    // Only the control spans rows and columns. The label keeps one cell, aligned to the top, so it
    // stays beside the first line of a tall memo.
    grid->addWidget(control, row, pair * 2 + 1, rows, columns);
}

QHBoxLayout *ButtonRow(QWidget *left, const QList<QWidget *> &right)
{
    auto *row = new QHBoxLayout;
    row->addWidget(left);
    // The stretch takes the free width, which keeps left at the left edge and pushes the other
    // buttons to the right.
    row->addStretch(1);
    for (QWidget *button : right)
        if (button)
            row->addWidget(button);
    return row;
}

void SetUpDialog(QDialog &dialog, const QString &name, const QString &caption)
{
    dialog.setObjectName(name);
    dialog.setWindowTitle(caption);
    dialog.setModal(true);
}
}
