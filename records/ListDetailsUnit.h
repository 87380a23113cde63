#pragma once

#include <QDialog>

#include <functional>

class QZListView;

// The product details or the owner details of the product selected in the Search tab's list,
// read-only as numbered Field/Value rows. The list is emptied whenever the window closes.
class TListDetailsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TListDetailsForm(QWidget *parent = nullptr);

    // Nothing without a selected row in ListView10; else its product's rows, shown modally.
    void QZShowModalProductDetails();
    void QZShowModalOwnerDetails();
    void ProductDetails(int productId);
    void OwnerDetails(int productId);

    // Every way of closing (Escape, the close box) ends here.
    void done(int result) override;

    QZListView *ListView1;

private:
    void ShowModalFor(const QString &scope, void (TListDetailsForm::*fill)(int));
    void Fill(const QString &scope, const QString &caption, const std::function<void()> &read);
};

extern TListDetailsForm *ListDetailsForm;
