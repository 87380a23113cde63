#pragma once

#include "records/QZImportStore.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class QZListView;

// The details picker: finds a row of product details, of owner details or of the agent's own
// contacts and hands its details array to the editor that opened it. It writes nothing.
class TImportForm : public QDialog
{
    Q_OBJECT

public:
    // A function of the calling editor, bound to no instance: it receives the array during the
    // call only.
    using Callback = void (*)(const DetailsArray &);

    explicit TImportForm(QWidget *parent = nullptr);

    // Shows the picker modally; "Import" calls callback once with the selected row's array and
    // closes. Any other way of closing calls nothing.
    void QZShowModal(Callback callback);

    // No search text, the first source and its first column, its result columns, no rows.
    void InitForm();
    // Nothing in the text, the two lists and the rows; the array emptied.
    void EmptyForm();
    void FillComboBox1();
    // The columns of the source chosen in ComboBox1, the first one chosen.
    void FillComboBox2();
    // No rows, and the result columns of the chosen source.
    void SetListView1Colums();
    void EmptyDetailsArray();
    // The rows of the chosen source whose chosen column holds the trimmed text; a text outside
    // latin1 is refused. Rows that could not be read are told once for the action and leave the
    // list empty and disabled (QZListRead).
    void Search();
    void SearchProductDetails();
    void SearchProductOwnerDetails();
    void SearchContacts();

    void done(int result) override;

    // 21 slots, those of the last row selected.
    DetailsArray detailsArray;

    QLineEdit *Edit1;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QPushButton *BitBtn3;
    QZListView *ListView1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ComboBox1Change();
    void ListView1SelectItem(QTreeWidgetItem *row, bool selected);
    void BitBtn2Click();
    // The search of source under its trace name.
    void RunSearch(QZImportSource source, const char *name);

    Callback callback = nullptr;
};

extern TImportForm *ImportForm;
