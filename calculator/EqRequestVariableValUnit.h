#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the product price of an equation that holds the price token, then computes it,
// as often as the user likes: the dialog stays open until "Close" or Escape.
class TEqRequestVariableValForm : public QDialog
{
    Q_OBJECT

public:
    explicit TEqRequestVariableValForm(QWidget *parent = nullptr);

    // Keeps the trimmed text to compute and shows the dialog modally.
    void QZShowModalForCompute(const QString &text);
    // "Test": the kept text with the price put in for the token, computed and shown.
    void BitBtn2Click();
    void BitBtn1Click();

    QString equationText;

    QCheckBox *CheckBox1;
    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *BitBtn1, *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    // The price text for the token, or nothing after telling the user why there is none.
    std::optional<QString> PriceText();
    std::optional<QString> SelectedProductPrice();
};

extern TEqRequestVariableValForm *EqRequestVariableValForm;
