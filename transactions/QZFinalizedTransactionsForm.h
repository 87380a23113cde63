#pragma once

#include "foundation/QZListViewUnit.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QZMainFormTransactions;
struct QZFinalizedTransaction;

// Appends one finalized transaction to a dialog's list: the texts after its running number.
using QZFinalizedAppend = std::function<void(const QStringList &texts, const QZFinalizedTransaction &transaction)>;

// What a dialog of finalized transactions is made of.
struct QZFinalizedListShape
{
    QString className;   // the handlers log under it; without its leading T, the form's name
    QString caption;
    QSize size;
    QList<QZColumn> columns;
    // Lists the logged-in agent's rows in order, each appended as soon as it is read.
    std::function<void(const QZFinalizedAppend &append)> list;
    // Beside "Activate" and "Delete" also "Deactivate"; the three are an Administrator's only.
    bool managesSubAgents = false;
};

// The modal list of finalized transactions of the "Transactions" menu: rows reactivated,
// deactivated or deleted with their archive. It lists afresh each time it is shown and is
// emptied when it closes. The main window's "Finalized Transactions" page follows a change.
class QZFinalizedTransactionsForm : public QDialog
{
    Q_OBJECT

public:
    explicit QZFinalizedTransactionsForm(QZFinalizedListShape shape, QWidget *parent = nullptr);

    void FillListView1();
    void ActivateCurrentTrs();
    // Only deactivated rows, after a question.
    void DeleteTransactions();

    // Every way of closing (Escape, "Close", the close box) ends here.
    void done(int result) override;

    QZListView *ListView1;
    // "Close", "Activate"; then "Delete" in BitBtn3, or "Deactivate" in BitBtn3 and "Delete" in BitBtn4.
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4 = nullptr;
    QMenu *PopupMenu1;
    QAction *PM1Refresh, *PM1Activate, *PM1Deactivate = nullptr, *PM1Separator1, *PM1Delete;

protected:
    void showEvent(QShowEvent *event) override;
    void DeactivateCurrentTrs();

private:
    // The selected rows when the logged-in user may change them; a form of sub agents asks
    // the database for his rank.
    QList<QTreeWidgetItem *> RowsToChange() const;
    // Without a confirmation, write for every selected row top to bottom, then both lists refilled.
    void WriteSelected(const QString &method, void (QZMainFormTransactions::*write)(int id, bool subAgents));
    void Handle(const QString &handler, void (QZFinalizedTransactionsForm::*method)());
    QString Scope() const;

    QZFinalizedListShape shape;
};
