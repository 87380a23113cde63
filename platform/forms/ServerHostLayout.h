#pragma once

#include <QList>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// The controls of the server-address dialog, which the main program and the setup tool show
// alike. Each dialog holds them and builds them once onto itself.
struct ServerHostControls
{
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLabel *Label7 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // Creates the controls on dialog, names them, lays them out and sets the dialog's caption
    // and font. Window flags, size and behaviour stay with the dialog.
    void BuildServerHostControls(QDialog &dialog);
    // The four address edits, in order.
    QList<QLineEdit *> AddressEdits() const;
};

