#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The request window: a short e-mail from the user to the maker's mailbox, sent over SMTP.
class TSendMeYourRequestForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSendMeYourRequestForm(QWidget *parent = nullptr);

    void InitForm();
    bool CheckForm();
    void SendMail();

    // Every way of closing (its button, Escape, the close box) ends here: the fields are emptied.
    void done(int result) override;

    // Longest wait, in seconds, for the name server and for each answer of the mail server.
    int readTimeout = 30;

    QWidget *Panel1;
    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *Edit1;
    QLabel *Label3;
    QLineEdit *Edit2;
    QLabel *Label4;
    QLineEdit *Edit3;
    QPlainTextEdit *Memo1;
    QWidget *Panel2;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The address the message goes out from: From when it is valid, else a valid Reply To;
    // empty when neither is.
    QString CheckedSender() const;
    void Deliver(const QString &sender);

    void FormShow();
    void FormClose();
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TSendMeYourRequestForm *SendMeYourRequestForm;
