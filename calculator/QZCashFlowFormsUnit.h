#pragma once

#include "calculator/QZCalculatorFormUnit.h"

#include <vector>

class QAction;
class QMenu;
class QTreeWidgetItem;
class QZListView;

// An investment goal and the payments of the months after it, which the user lists in the
// window: the rate that makes them even, and their value today at a given rate.

// The list of monthly payments and its commands; a row holds its number, a month (a label
// only) and the payment as typed.
class TCashFlowForm : public TCalculatorForm
{
    Q_OBJECT

public:
    void AddRow();
    void Modify();
    void Delete();
    void Help();
    // Numbers the rows 1 .. n in list order.
    void LV1BuildId();
    // A row that becomes selected fills the month and the payment.
    void ListView1SelectItem(QTreeWidgetItem *row, bool selected);

    QZListView *ListView1;
    QMenu *PopupMenu1;
    QAction *PM1Delete;
    QPushButton *BitBtn4, *BitBtn5, *BitBtn6;

protected:
    TCashFlowForm(QZCalculatorShape window, QWidget *parent);
    bool CheckMore() override;
    void Reset(int parts) override;
    // The payments of the rows in list order.
    std::vector<double> Payments() const;

private:
    // The month and the trimmed payment of a row to be stored; empty when one is refused.
    QStringList TypedRow() const;
};

class TTheInternalRateOfReturnForm : public TCashFlowForm
{
    Q_OBJECT

public:
    explicit TTheInternalRateOfReturnForm(QWidget *parent = nullptr);

protected:
    // Enter in the month or the payment adds the row.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Compute() override;
};

class TTheNetPresentValueForm : public TCashFlowForm
{
    Q_OBJECT

public:
    explicit TTheNetPresentValueForm(QWidget *parent = nullptr);

protected:
    void Compute() override;
};

extern TTheInternalRateOfReturnForm *TheInternalRateOfReturnForm;
extern TTheNetPresentValueForm *TheNetPresentValueForm;
