#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The controls of the records' dialogs, each made under its name (also its objectName), and the
// pieces of their layouts.
namespace QZDialogKit
{
// maxLength 0: no limit beyond the control's own.
QLineEdit *NewEdit(const QString &name, int maxLength = 0);
// Both scroll bars; a text longer than maxLength (when above 0) is cut to it as it is typed.
QPlainTextEdit *NewMemo(const QString &name, int maxLength = 0);
// A drop-down list the user may also type into, up to maxLength characters; what he types is
// never added to the list.
QComboBox *NewEditableCombo(const QString &name, int maxLength);
QDateEdit *NewDatePicker(const QString &name);
// The list's entries replaced by entries, the first one chosen.
void FillPickList(QComboBox *combo, const QStringList &entries);
// Enter does not press it.
QPushButton *NewButton(const QString &name, const QString &caption);
// The note on required fields in bold red.
QLabel *RequiredNote(const QString &text = "Fields with (*) are required.");

// False, after showing message, when the text trimmed is empty: a required field's check.
bool Required(const QString &text, const QString &message);

// Places label and control at a row of one of the grid's columns of pairs; the control may
// span more rows and grid columns.
void AddField(QGridLayout *grid, int row, int pair, const QString &label, QWidget *control, int rows = 1,
              int columns = 1);

// The row of a dialog's buttons: left alone on the left, the others on the right in order; a
// null button is left out.
QHBoxLayout *ButtonRow(QWidget *left, const QList<QWidget *> &right);

// The dialog's name and caption; it is shown modally.
void SetUpDialog(QDialog &dialog, const QString &name, const QString &caption);
}
