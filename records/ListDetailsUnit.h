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
    // Rows that could not be read are told, and nothing is shown.
    void QZShowModalProductDetails();
    void QZShowModalOwnerDetails();
    // The rows added to the list; false when they could not be read (told once for the action,
    // QZListRead).
    bool ProductDetails(int productId);
    bool OwnerDetails(int productId);

    // Every way of closing (Escape, the close box) ends here.
    void done(int result) override;

    QZListView *ListView1;

private:
    void ShowModalFor(const QString &scope, bool (TListDetailsForm::*fill)(int));
    bool Fill(const QString &scope, const QString &caption, const QString &what, const std::function<void()> &read);
};

extern TListDetailsForm *ListDetailsForm;
