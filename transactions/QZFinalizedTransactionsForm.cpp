/*
 * Builds the dialog of finalized transactions from a QZFinalizedListShape: the list, its buttons,
 * and a context menu whose entries mirror the buttons. Every button and menu entry runs its method
 * through Handle, which wraps the call in QZGuard under the class scope and a handler name.
 * Showing the form fills the list through the shape's list callback, and closing it empties the
 * list. Activate and Deactivate write each selected row through QZMainFormTransactions and refill
 * both lists; Delete asks first and writes only rows listed as inactive. In the sub agents' form,
 * RowsToChange checks Administrator rights before any write.
 */
#include "transactions/QZFinalizedTransactionsForm.h"

#include "catalogue/QZChecksUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/QZFinalizedRows.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
QPushButton *NewButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Without this, a focused button would become the default button that Enter presses.
    button->setAutoDefault(false);
    return button;
}
}

QZFinalizedTransactionsForm::QZFinalizedTransactionsForm(QZFinalizedListShape listShape, QWidget *parent)
    : QDialog(parent), shape(std::move(listShape))
{
    QZDialogKit::SetUpDialog(*this, shape.className.mid(1), shape.caption);
    QFont tahoma("Tahoma");
    tahoma.setPointSize(8);
    setFont(tahoma);

    ListView1 = new QZListView("ListView1", shape.columns, true, this);
    BitBtn1 = NewButton("BitBtn1", "Close", this);
    BitBtn2 = NewButton("BitBtn2", "Activate", this);
    // Stays null in the plain form; ButtonRow and the command list below then get no Deactivate
    // button.
    QPushButton *deactivate = nullptr;
    if (shape.managesSubAgents) {
        deactivate = BitBtn3 = NewButton("BitBtn3", "Deactivate", this);
        BitBtn4 = NewButton("BitBtn4", "Delete", this);
    } else {
        BitBtn3 = NewButton("BitBtn3", "Delete", this);
    }
    // Whichever button carries "Delete" in this shape.
    QPushButton *remove = shape.managesSubAgents ? BitBtn4 : BitBtn3;

    // Without a main window, the menu entries are added without icons.
    const QZImageList *pictures = MainForm ? MainForm->PopupMenuImageList : nullptr;
    // The lambda uses PopupMenu1, which is only created below; it must not be called before that
    // assignment.
    const auto entry = [this, pictures](const QString &name, const QString &caption, int picture) {
        QAction *action = PopupMenu1->addAction(pictures ? pictures->Icon(picture) : QIcon(), caption);
        action->setObjectName(name);
        return action;
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PM1Refresh = entry("PM1Refresh", "Refresh", QZPictures::MenuRefresh);
    PM1Activate = entry("PM1Activate", "Activate", QZPictures::MenuActivate);
    if (shape.managesSubAgents)
        PM1Deactivate = entry("PM1Deactivate", "Deactivate", QZPictures::MenuDeactivate);
    // A disabled plain entry drawn as underscores serves as the separator.
    PM1Separator1 = PopupMenu1->addAction("_______");
    PM1Separator1->setObjectName("PM1Separator1");
    PM1Separator1->setEnabled(false);
    PM1Delete = entry("PM1Delete", "Delete", QZPictures::MenuDelete);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested point is in viewport coordinates, so it is mapped from the viewport, not from
    // the list widget.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(point)); });

    QHBoxLayout *buttons = QZDialogKit::ButtonRow(BitBtn1, {remove, deactivate, BitBtn2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListView1, 1);
    layout->addLayout(buttons);
    WindowFit::StartSize(*this, shape.size);
    WindowFit::Centre(*this);

    // reject ends in done, so the list is emptied on this path too.
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { QZGuard::RunVoid(Scope() + "BitBtn1Click", [this] { reject(); }); });
    connect(PM1Refresh, &QAction::triggered, this,
            [this] { Handle("PM1RefreshClick", &QZFinalizedTransactionsForm::FillListView1); });
    // Pairs a button with the menu entry that runs the same method.
    struct Command
    {
        QPushButton *button;
        QAction *entry;
        void (QZFinalizedTransactionsForm::*run)();
    };
    QList<Command> commands{{BitBtn2, PM1Activate, &QZFinalizedTransactionsForm::ActivateCurrentTrs},
                            {remove, PM1Delete, &QZFinalizedTransactionsForm::DeleteTransactions}};
    if (deactivate)
        commands.append({deactivate, PM1Deactivate, &QZFinalizedTransactionsForm::DeactivateCurrentTrs});
    for (const Command &command : commands) {
        // Log names follow the object names, e.g. "BitBtn2Click" and "PM1ActivateClick", each
        // prefixed by Scope().
        const QString button = command.button->objectName() + "Click";
        const QString item = command.entry->objectName() + "Click";
        // Copied out so the lambdas capture the member pointer by value, not the loop variable.
        const auto run = command.run;
        connect(command.button, &QPushButton::clicked, this, [this, button, run] { Handle(button, run); });
        connect(command.entry, &QAction::triggered, this, [this, item, run] { Handle(item, run); });
    }
}

QString QZFinalizedTransactionsForm::Scope() const
{
    return shape.className + "::";
}

void QZFinalizedTransactionsForm::Handle(const QString &handler, void (QZFinalizedTransactionsForm::*method)())
{
    QZGuard::RunVoid(Scope() + handler, [this, method] { (this->*method)(); });
}

void QZFinalizedTransactionsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system's own shows (restoring) are no new showing.
    if (event->spontaneous())
        return;
    QZGuard::RunVoid(Scope() + "FormShow", [this] {
        if (shape.managesSubAgents) {
            // Rank 0 is taken as Administrator, as mainConfig holds it now; RowsToChange asks
            // again before each write.
            const bool administrator = mainConfig->currentUserRank == 0;
            for (QPushButton *button : {BitBtn2, BitBtn3, BitBtn4})
                button->setEnabled(administrator);
            for (QAction *entry : {PM1Activate, PM1Deactivate, PM1Delete})
                entry->setEnabled(administrator);
        }
        FillListView1();
    });
}

void QZFinalizedTransactionsForm::done(int result)
{
    QZGuard::RunVoid(Scope() + "FormClose", [this] { ListView1->clear(); });
    QDialog::done(result);
}

void QZFinalizedTransactionsForm::FillListView1()
{
    // QZFinalizedRows::listed names what failed to read; the list is cleared first and then grows
    // one row per transaction as the callback delivers it.
    QZListRead::Fill(Scope() + "FillListView1", QZFinalizedRows::listed, ListView1, [this] {
        ListView1->clear();
        shape.list([this](const QStringList &texts, const QZFinalizedTransaction &transaction) {
            ListView1->AddNumberedRow(texts, QZFinalizedRows::Info(transaction));
        });
    });
}

QList<QTreeWidgetItem *> QZFinalizedTransactionsForm::RowsToChange() const
{
    const QList<QTreeWidgetItem *> rows = ListView1->SelectedRows();
    // The disabled buttons alone would let a demoted or deactivated Administrator's open dialog
    // write.
    if (rows.isEmpty()
        || (shape.managesSubAgents
            && !QZChecks::ActiveAdministratorRights(Scope() + "RowsToChange", QZFinalizedRows::subAgentsRights)))
        return {};
    return rows;
}

void QZFinalizedTransactionsForm::ActivateCurrentTrs()
{
    WriteSelected("ActivateCurrentTrs", &QZMainFormTransactions::ActivateTransaction);
}

void QZFinalizedTransactionsForm::DeactivateCurrentTrs()
{
    WriteSelected("DeactivateCurrentTrs", &QZMainFormTransactions::DeactivateTransaction);
}

void QZFinalizedTransactionsForm::WriteSelected(const QString &method,
                                                void (QZMainFormTransactions::*write)(int id, bool subAgents))
{
    QZGuard::RunVoid(Scope() + method, [this, write] {
        const QList<QTreeWidgetItem *> rows = RowsToChange();
        if (rows.isEmpty())
            return;
        for (const QTreeWidgetItem *row : rows)
            (mainFormTransactions->*write)(QZListView::Info(row).id, shape.managesSubAgents);
        FillListView1();
        // The main window's page follows either way: a deactivated row must not stay there.
        mainFormTransactions->FillListView9();
    });
}

void QZFinalizedTransactionsForm::DeleteTransactions()
{
    QZGuard::RunVoid(Scope() + "DeleteTransactions", [this] {
        // Only this path prompts on an empty selection; RowsToChange returns silently for one.
        if (ListView1->SelectedRows().isEmpty()) {
            Prompt::ShowMessage("Please select at least one row from list.");
            return;
        }
        const QList<QTreeWidgetItem *> rows = RowsToChange();
        if (rows.isEmpty())
            return;
        // Uses the active flag as the list was last filled.
        if (std::any_of(rows.begin(), rows.end(),
                        [](const QTreeWidgetItem *row) { return QZListView::Info(row).active == 1; })) {
            Prompt::ShowMessage(QZFinalizedRows::deactivateFirst);
            return;
        }
        if (Prompt::YesNo("Deleted data cannot be retreived.\n\nDo you want to delete selected transactions?",
                          "Confirmation!")
            != Prompt::Answer::Yes)
            return;
        // Each one checks again under its locks that it is still deactivated.
        for (const QTreeWidgetItem *row : rows)
            mainFormTransactions->DeleteTransaction(QZListView::Info(row).id, shape.managesSubAgents);
        FillListView1();
    });
}
