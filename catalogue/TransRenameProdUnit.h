#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// Renames a product. Mode 0: the live product, the copies of its name in its open transactions as
// stored when it is renamed, and its node in the Transactions tab's tree.
// Mode 1: only the copy of its name that a finalized transaction keeps (isMain: its main product).
class TTransRenameProdForm : public QDialog
{
    Q_OBJECT

public:
    explicit TTransRenameProdForm(QWidget *parent = nullptr);

    void QZShowModal(int productId, bool isMain, int mode);
    // The current name into Edit1. A name that could not be read, or whose row is gone, is told
    // and the dialog closes; the windows that offered a row that is gone read it again.
    void InitForm();
    // Another product than the one renamed has the name, deactivated ones included. None when
    // the names could not be read: the user was told.
    std::optional<bool> IfProductExists(const QString &name);
    void UpdateProduct1();
    void UpdateProduct2();

    // Every way of closing ends here: the dialog forgets its product and Edit1 is emptied.
    void done(int result) override;

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Enter in Edit1 and "Update": the rename of the mode.
    void Update();
    // Edit1's text trimmed; else "Please insert a name for the product." or the refusal of a
    // name the column cannot hold, and empty.
    QString EnteredName();

    int productId = 0;
    bool isMain = false;
    int mode = 0;
    // The name InitForm read and showed, before the user's changes.
    QString shownName;
    bool nameShown = false;
};

// Made at start-up; lives until exit.
extern TTransRenameProdForm *TransRenameProdForm;
