#include "catalogue/AgentsUnit.h"

#include "catalogue/QZAgentHandOver.h"
#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZCatalogueLoader.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZNodeFiller.h"
#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <tuple>

TAgentsForm *AgentsForm = nullptr;

namespace
{
const QString scope = "TAgentsForm::";

enum Picture { Administrator = 0, InactiveAdministrator = 1, User = 3, InactiveUser = 4 };

int PictureOf(int rank, bool active)
{
    if (rank == 0)
        return active ? Administrator : InactiveAdministrator;
    return active ? User : InactiveUser;
}

QPushButton *NewButton(QWidget *owner, const QString &name, const QString &caption, const QIcon &icon)
{
    auto *button = new QPushButton(icon, caption, owner);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QAction *NewEntry(QMenu *menu, const QString &name, const QString &caption, const QIcon &icon = QIcon())
{
    QAction *entry = menu->addAction(icon, caption);
    entry->setObjectName(name);
    return entry;
}

QString DeleteQuestion(const QString &name)
{
    return "You choose to delete agent \"" + name
           + "\".\n\nAll his \"Sub Agents\" and \"Products\" will be assigned it to his parent.\nNo deleted data "
             "can be retrieved.\n\nDo you want to continue?\nClick \"No\" to stop the delete process.";
}
}

TAgentsForm::TAgentsForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("AgentsForm");
    setWindowTitle("Activate / Deactivate / Delete Agents");
    setModal(true);

    const QZImageList &menuPictures = *MainForm->PopupMenuImageList;
    BitBtn1 = NewButton(this, "BitBtn1", "Close", menuPictures.Icon(QZPictures::MenuExit));
    BitBtn2 = NewButton(this, "BitBtn2", "Activate", menuPictures.Icon(QZPictures::MenuSelectAll));
    BitBtn3 = NewButton(this, "BitBtn3", "Deactivate", menuPictures.Icon(QZPictures::MenuDeactivate));
    BitBtn4 = NewButton(this, "BitBtn4", "Delete", menuPictures.Icon(QZPictures::MenuDelete));

    TV1ImageList = new QZImageList("TV1ImageList", QZPictures::AgentStates(), this);
    TreeView1 = new QZTreeView("TreeView1", true, this);
    // Agents move elsewhere; here the tree is only read and selected.
    TreeView1->setDragEnabled(false);
    TreeView1->setAcceptDrops(false);
    TreeView1->setDragDropMode(QAbstractItemView::NoDragDrop);

    TV1PopupMenu = new QMenu(this);
    TV1PopupMenu->setObjectName("TV1PopupMenu");
    SelectAll1 = NewEntry(TV1PopupMenu, "SelectAll1", "Select All");
    DeselectAll1 = NewEntry(TV1PopupMenu, "DeselectAll1", "Deselect All");
    Refresh1 = NewEntry(TV1PopupMenu, "Refresh1", "Refresh", menuPictures.Icon(QZPictures::MenuRefresh));
    Activate1 = NewEntry(TV1PopupMenu, "Activate1", "Activate", menuPictures.Icon(QZPictures::MenuSelectAll));
    Deactivate1 = NewEntry(TV1PopupMenu, "Deactivate1", "Deactivate", menuPictures.Icon(QZPictures::MenuDeactivate));
    Separator1 = NewEntry(TV1PopupMenu, "Separator1", "_________");
    Separator1->setEnabled(false);
    Delete1 = NewEntry(TV1PopupMenu, "Delete1", "Delete", menuPictures.Icon(QZPictures::MenuDelete));
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        TV1PopupMenu->popup(TreeView1->viewport()->mapToGlobal(point));
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(buttons);
    WindowFit::StartSize(*this, {598, 405});
    WindowFit::Centre(*this);

    // Escape closes whichever control has the focus.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    for (const auto &[button, entry, operation] :
         {std::tuple{BitBtn2, Activate1, &TAgentsForm::ActivateAgents},
          std::tuple{BitBtn3, Deactivate1, &TAgentsForm::DeactivateAgents},
          std::tuple{BitBtn4, Delete1, &TAgentsForm::DeleteAgent}}) {
        connect(button, &QPushButton::clicked, this, operation);
        connect(entry, &QAction::triggered, this, operation);
    }
    connect(SelectAll1, &QAction::triggered, this, &TAgentsForm::SelectAll);
    connect(DeselectAll1, &QAction::triggered, TreeView1, &QTreeWidget::clearSelection);
    connect(Refresh1, &QAction::triggered, this, &TAgentsForm::InitTree);
}

void TAgentsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    InitTree();
}

void TAgentsForm::done(int result)
{
    ClearTree();
    QDialog::done(result);
}

QIcon TAgentsForm::Picture(int rank, bool active) const
{
    const int picture = PictureOf(rank, active);
    return TV1ImageList->Icon(picture, picture);
}

QZNodeFiller TAgentsForm::Filler() const
{
    return {*TV1ImageList, PictureOf};
}

void TAgentsForm::InitTree()
{
    QZGuard::RunVoid(scope + "InitTree", [this] {
        ClearTree();
        // Nobody logged in has no agents to see.
        if (mainConfig->currentUserId == 0)
            return;
        const QZAgentRow user{mainConfig->currentUserId, mainConfig->currentParentId, mainConfig->currentUserPath,
                              mainConfig->currentUserRank, mainConfig->currentUserName};
        QTreeWidgetItem *root = Filler().AgentNode(user);
        FillSubAgentsNode(root, mainConfig->currentUserId);
        TreeView1->addTopLevelItem(root);
        root->setExpanded(true);
    });
}

void TAgentsForm::FillSubAgentsNode(QTreeWidgetItem *node, int parentId)
{
    QZGuard::RunVoid(scope + "FillSubAgentsNode", [this, node, parentId] {
        QZCatalogueFilter filter;
        filter.activeOnly = false;
        Filler().FillAgents(node, parentId != 0 ? parentId : mainConfig->currentUserId,
                          QZCatalogueLoader(filter).Agents());
    });
}

void TAgentsForm::SelectAll()
{
    QZGuard::RunVoid(scope + "SelectAll", [this] {
        TreeView1->clearSelection();
        for (QTreeWidgetItem *node : TreeView1->Nodes())
            node->setSelected(true);
    });
}

void TAgentsForm::ActivateAgents()
{
    QZGuard::RunVoid(scope + "ActivateAgents", [this] {
        for (QTreeWidgetItem *node : TreeView1->Selection()) {
            const QZNodeInfo info = QZTreeView::Info(node);
            if (!QZChecks::IsOwnAgent(info.id, node->text(0)))
                continue;
            if (!QZChecks::Write(scope + "ActivateAgents", [&info] { QZAgentsStore::Activate(info.id); }))
                return;
            node->setIcon(0, Picture(info.rank, true));
        }
        TreeView1->viewport()->update();
        mainFormDomusterra->InitMainTree();
    });
}

void TAgentsForm::DeactivateAgents()
{
    QZGuard::RunVoid(scope + "DeactivateAgents", [this] {
        const QList<QTreeWidgetItem *> selected = TreeView1->Selection();
        if (selected.isEmpty()) {
            Prompt::ShowMessage("Please select at least an \"Agent\" from tree.");
            return;
        }
        for (QTreeWidgetItem *node : selected) {
            const QZNodeInfo info = QZTreeView::Info(node);
            if (info.id == mainConfig->currentUserId)
                continue;
            if (!QZChecks::IsOwnAgent(info.id, node->text(0)))
                continue;
            if (!QZChecks::Write(scope + "DeactivateAgents", [&info] { QZAgentsStore::DeactivateSubtree(info.id); }))
                return;
            // The agents below him are inactive now as well.
            for (QTreeWidgetItemIterator it(node); *it && (*it == node || QZTreeView::IsChildNode(node, *it)); ++it)
                (*it)->setIcon(0, Picture(QZTreeView::Info(*it).rank, false));
        }
        TreeView1->viewport()->update();
        mainFormDomusterra->InitMainTree();
    });
}

void TAgentsForm::DeleteAgent()
{
    QZGuard::RunVoid(scope + "DeleteAgent", [this] {
        const QList<QTreeWidgetItem *> selected = TreeView1->Selection();
        if (selected.size() > 1) {
            Prompt::ShowMessage("You cannot delete more than one \"Agent\" at a time.");
            return;
        }
        if (selected.isEmpty()) {
            Prompt::ShowMessage("Please select an inactive \"Agent\".");
            return;
        }
        const QTreeWidgetItem *node = selected.first();
        const int id = QZTreeView::Info(node).id;
        if (id == mainConfig->currentUserId) {
            Prompt::ShowMessage("You cannot delete your own account.");
            return;
        }
        if (mainFormDomusterra->IsUserActive(id)) {
            Prompt::ShowMessage("In order to delete an user you have to deactivate it first.");
            return;
        }
        if (Prompt::YesNo(DeleteQuestion(node->text(0)), "Confirmation!") != Prompt::Answer::Yes)
            return;
        if (!QZChecks::IsOwnAgent(id, node->text(0)))
            return;
        const auto agent = QZAgentsStore::Row(id);
        const auto parent = agent ? QZAgentsStore::Row(agent->parentId) : std::nullopt;
        if (!agent || !parent)
            throw Exception(QString("The agent %1 or his parent no longer exists.").arg(id));
        // Activated since the first look.
        if (agent->active == 1) {
            Prompt::ShowMessage("You may delete only inactive agents.\nPlease select an inactive \"Agent\".");
            return;
        }
        if (!QZChecks::Write(scope + "DeleteAgent", [&] { QZAgentHandOver::DeleteAgent(*agent, *parent); }))
            return;
        DeleteAgentNode();
        TreeView1->viewport()->update();
    });
}

void TAgentsForm::DeleteAgentNode()
{
    QZGuard::RunVoid(scope + "DeleteAgentNode", [this] {
        QTreeWidgetItem *node = TreeView1->Selection().value(0);
        QTreeWidgetItem *parent = node ? node->parent() : nullptr;
        if (!parent)
            return;
        while (node->childCount() > 0)
            TreeView1->MoveNode(node->child(0), parent);
        delete node;
    });
}

void TAgentsForm::ClearTree()
{
    QZGuard::RunVoid(scope + "ClearTree", [this] { TreeView1->clear(); });
}
