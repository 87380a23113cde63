#pragma once

#include <QDialog>
#include <QLabel>
#include <QUrl>

class QPushButton;
class QTextEdit;

// A link that opens its target on a click: blue and underlined, red while the pointer is over it or it
// is pressed, with a hand cursor.
class TURLLabel : public QLabel
{
    Q_OBJECT

public:
    TURLLabel(const QString &caption, const QUrl &link, QWidget *parent);

    QUrl target;

    // Hands the target to the desktop; tells the user when nothing could open it.
    void Open();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void SetHot(bool hot);
};

// The About window: the version, the maker's links and the licence from EULA.rtf in the
// program folder, read again at every showing.
class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *parent = nullptr);

    // Every way of closing (its button, Escape, the close box) ends here: the licence is dropped.
    void done(int result) override;

    QWidget *Panel1;
    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    TURLLabel *acURLLabel2;
    QLabel *Label5;
    TURLLabel *acURLLabel3;
    QLabel *Label6;
    TURLLabel *acURLLabel1;
    QLabel *Label4;
    QTextEdit *RichEdit1;
    QWidget *Panel2;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void FormClose();
    void BitBtn1Click();
};

extern TAboutForm *AboutForm;
