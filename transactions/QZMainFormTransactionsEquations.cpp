/*
 * Runs the equations list in ListView7. Rows are filled from QZEquationsStore. One selected row
 * can be computed or opened in the equation editor, both gated by SingleSelectedEquation. The
 * selected rows are deleted in one change under a lock on the equations table, and the list is
 * then read again from the store.
 */
#include "transactions/QZMainFormTransactionsUnit.h"

#include "calculator/AddEquationUnit.h"
#include "calculator/QZEquationRunUnit.h"
#include "calculator/QZEquationsStore.h"
#include "catalogue/QZChecksUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/errors/Exception.h"
#include "platform/prompt/Prompt.h"

#include <optional>

namespace
{
const QString scope = "QZMainFormTransactions::";
// Given to QZChange::Write as the message when the multi-row delete fails partway.
const QString partlyDeleted = "The selected equations may have been deleted only in part; the list shows those that "
                              "remain.\n\nPlease delete them again.";

// The id of the one selected equation; none, after saying so, for no row or several.
std::optional<int> SingleSelectedEquation()
{
    const QList<QTreeWidgetItem *> rows = MainForm->ListView7->SelectedRows();
    // No row and several rows get the same message.
    if (rows.size() != 1) {
        Prompt::ShowMessage("Please select one single row from list.");
        return std::nullopt;
    }
    return QZListView::Info(rows.first()).id;
}
}

void QZMainFormTransactions::FillListView7()
{
    QZListRead::Fill(scope + "FillListView7", "The equations", MainForm->ListView7, [] {
        QZListView *list = MainForm->ListView7;
        list->clear();
        for (const QZEquationEntry &entry : QZEquationsStore::List()) {
            QZItemInfo info;
            // Each row is marked valid and tagged with the equations table name, next to its id.
            info.valid = 1;
            info.id = entry.id;
            info.tableName = mainConfig->tableEquations;
            list->AddNumberedRow({entry.name}, info);
        }
    });
}

void QZMainFormTransactions::ShowEqRequestVariableValForm()
{
    QZGuard::RunVoid(scope + "ShowEqRequestVariableValForm", [this] {
        const std::optional<int> id = SingleSelectedEquation();
        if (!id)
            return;
        // None means the equation is gone, so the list is read again to drop its row.
        const std::optional<QString> text = QZEquationsStore::Equation(*id);
        if (!text) {
            Prompt::ShowMessage("The equatrion is no more available.");
            FillListView7();
            return;
        }
        QZEquationRun::Compute(*text);
    });
}

void QZMainFormTransactions::ShowAddEquationForm()
{
    QZGuard::RunVoid(scope + "ShowAddEquationForm", [] {
        const std::optional<int> id = SingleSelectedEquation();
        if (!id)
            return;
        // Checked because the editor form is a pointer that may not exist yet.
        if (!AddEquationForm)
            throw Exception("The equation editor does not exist.");
        AddEquationForm->QZShowModalForEdit(*id);
    });
}

void QZMainFormTransactions::DeleteEquation(int id)
{
    // A single delete by id, run through QZChecks::Write under this method's scope.
    QZChecks::Write(scope + "DeleteEquation", [id] { QZEquationsStore::Delete(id); });
}

void QZMainFormTransactions::DeleteSelectedEq()
{
    QZGuard::RunVoid(scope + "DeleteSelectedEq", [this] {
        const QList<QTreeWidgetItem *> rows = MainForm->ListView7->SelectedRows();
        if (rows.isEmpty())
            Prompt::ShowMessage("Please select at least one row from list.");
        // One change under one lock: a wait for another client comes before the first row goes,
        // and a failure ends it with one message.
        QZChange::Write(scope + "DeleteSelectedEq", partlyDeleted, [&rows] {
            // One lock held across every delete in the loop.
            const QZTableLocks locks({"equations"});
            for (const QTreeWidgetItem *row : rows)
                QZEquationsStore::Delete(QZListView::Info(row).id);
        });
        // Read again in every case, so after a partial failure the list shows the equations that
        // remain.
        FillListView7();
    });
}
