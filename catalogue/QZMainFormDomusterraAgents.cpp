// The Agents page of the main window's first tab.
#include "catalogue/QZAgentUpdate.h"
#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZFormBindingUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZNodeFiller.h"
#include "catalogue/QZParentsUnit.h"
#include "catalogue/QZPathsUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZFieldCheckUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZPageFillUnit.h"
#include "foundation/QZStringUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>

namespace
{
// The prefix of every action name handed to QZGuard, QZPageFill, QZActionFailure and QZParents on
// this page.
const QString scope = "QZMainFormDomusterra::";
// What SetAgentForm hands QZPageFill for the agent it shows: its name and the text for a row that
// is gone.
const QZPageFill::Row shownAgent{"The agent", "The agent no longer exists: he may have been deleted by another user."};
const QString selectAgent = "Please select an \"Agent\" from tree.";
// Used only by UpdateAgent. That write stores the person and may demote the agents below him, so a
// failure after it has begun is told with this text.
const QString partlyUpdated = "The agent may have been partly updated.\n\nPlease update him again to complete it.";

// The agent's person on the page; the password fields and the rank box are not part of it.
const QZFormBinding &AgentForm()
{
    using Kind = QZBindingKind;
    // Built once, on first use. Every binding carries a caption, so a refusal from Fits names the
    // field as the page labels it, for example "E-Mail" rather than "email".
    static const QZFormBinding binding({{"Edit2", "username", Kind::Text, "User Name"},
                                        {"Edit5", "firstname", Kind::Text, "First Name"},
                                        {"Edit6", "middlename", Kind::Text, "Middle Name"},
                                        {"Edit7", "lastname", Kind::Text, "Last Name"},
                                        {"DateTimePicker1", "borndate", Kind::Date, "Born Date"},
                                        {"ComboBox1", "sex", Kind::Combo, "Sex"},
                                        {"Edit8", "address", Kind::Text, "Address"},
                                        {"Edit9", "email", Kind::Text, "E-Mail"},
                                        {"MaskEdit1", "homephone", Kind::Phone, "Home Phone"},
                                        {"MaskEdit2", "officephone", Kind::Phone, "Office Phone"},
                                        {"MaskEdit3", "mobilephone", Kind::Phone, "Mobile Phone"},
                                        {"Edit10", "cnp", Kind::Text, "CNP(Personal Numerical Code)"},
                                        {"Edit11", "seria", Kind::Text, "Seria"},
                                        {"Edit12", "seria_number", Kind::Text, "Number"},
                                        {"Edit13", "social_security_number", Kind::Text, "Social Security Number"},
                                        {"Memo1", "details", Kind::Text, "Details"}});
    return binding;
}

// The person as the page holds it, ready to be written: sex 0 for "Female", else 1.
QVariantHash ShownPerson()
{
    QVariantHash person = AgentForm().Collect(MainForm);
    // The combo's text becomes the stored number. Anything that does not begin with "Female", an
    // empty pick included, is written as 1. SetAgentForm turns it back the other way.
    person["sex"] = person.value("sex").toString().startsWith("Female") ? 0 : 1;
    return person;
}

QString Password()
{
    return QZString::Trim(MainForm->Edit3->text());
}

// The name is free; else the clash is shown. False too when the names could not be read (told).
bool NameIsFree(const std::optional<bool> &taken, const QString &name)
{
    return QZChecks::NameIsFree(taken, QZParents::UserNameTaken(name));
}

QZNodeFiller MainTreeFiller()
{
    return QZNodeFiller(*MainForm->MainTreeImageList);
}
}

void QZMainFormDomusterra::SetAgentForm(int id)
{
    QZGuard::RunVoid(scope + "SetAgentForm", [id] {
        // The seeded Administrator and the user himself keep their rank; another agent's rank
        // is the business of an Administrator right above him. A click makes the node current
        // before it selects it.
        if (id == mainConfig->rootUserId || id == mainConfig->currentUserId) {
            MainForm->CheckBox1->setEnabled(false);
        } else if (QTreeWidgetItem *node = MainForm->TreeView1->currentItem(); node && node->parent()) {
            // Only an agent whose parent node has rank 0 gets an enabled rank box. With no current
            // node, or a node without a parent, the box keeps its enabled state.
            MainForm->CheckBox1->setEnabled(QZTreeView::Info(node->parent()).rank == 0);
        }
    });
    // AgentId takes id only when QZPageFill::Fill answers true. Otherwise it keeps what it held,
    // or the 0 that EmptyAgentForm sets.
    if (QZPageFill::Fill(
            scope + "SetAgentForm", shownAgent, {MainForm->TabSheet6}, [this] { EmptyAgentForm(); },
            [this, id] { return Noted(QZAgentsStore::Record(id)); },
            [](const QZAgentRecord &agent) {
                MainForm->CheckBox1->setChecked(agent.rank == 0);
                QVariantHash person = agent.person;
                // A stored sex other than 0 shows as "Male", and 0 as "Female": the reverse of
                // ShownPerson.
                person["sex"] = person.value("sex").toInt() != 0 ? "Male" : "Female";
                AgentForm().Fill(MainForm, person);
            }))
        AgentId = id;
}

void QZMainFormDomusterra::EmptyAgentForm()
{
    // Cleared before the guarded part, so AgentId is 0 even when emptying the controls fails.
    AgentId = 0;
    QZGuard::RunVoid(scope + "EmptyAgentForm", [] {
        MainForm->CheckBox1->setChecked(false);
        // With only these two keys, every other bound text control shows empty. The date picker
        // shows today and the combo "Male".
        AgentForm().Fill(MainForm, {{"borndate", QDate::currentDate()}, {"sex", "Male"}});
        MainForm->Edit3->clear();
        MainForm->Edit4->clear();
    });
}

bool QZMainFormDomusterra::CheckPassword()
{
    return QZGuard::Run(scope + "CheckPassword", false, [] {
        // Both fields are trimmed before the comparison, so blanks at either end do not count.
        if (Password() == QZString::Trim(MainForm->Edit4->text()))
            return true;
        Prompt::ShowMessage("Your password is not correct.\n\nPlease type again the password.");
        MainForm->Edit3->selectAll();
        return false;
    });
}

std::optional<bool> QZMainFormDomusterra::IfUserNameExists(const QString &name, bool excludeShown)
{
    return QZActionFailure::Needed(scope + "IfUserNameExists", "The user names", [this, &name, excludeShown] {
        // With excludeShown, the shown agent's own row is left out, so an update that keeps his
        // name is no clash. AddAgent passes false, which gives 0.
        return QZAgentsStore::NameExists(name, excludeShown ? AgentId : 0);
    });
}

std::optional<bool> QZMainFormDomusterra::IsUserActive(int id)
{
    return QZActionFailure::Needed(scope + "IsUserActive", "The agent", [id] { return QZAgentsStore::IsActive(id); });
}

void QZMainFormDomusterra::AddAgent()
{
    QZGuard::RunVoid(scope + "AddAgent", [this] {
        const QVariantHash person = ShownPerson();
        const QString name = person.value("username").toString();
        if (name.isEmpty()) {
            Prompt::ShowMessage("Please choose an \"User Name\".");
            return;
        }
        // Every check comes before any write: the name is given, the passwords match, the values
        // fit the columns, the password is Latin-1 and the name is free.
        if (!CheckPassword())
            return;
        if (!AgentForm().Fits(person, "users") || !QZFieldCheck::Latin1("Password", Password())
            || !NameIsFree(IfUserNameExists(name, false), name))
            return;
        // Below the agent the page shows; the user stands for none only while the tree shows none.
        int parentId = AgentId;
        // AgentId 0 while a node is selected means the selection is not an agent, which is
        // refused. With nothing selected, the new agent goes under the current user.
        if (parentId == 0 && MainForm->TreeView1->Selected()) {
            Prompt::ShowMessage(selectAgent);
            return;
        }
        if (parentId == 0)
            parentId = mainConfig->currentUserId;
        // The parent as stored now: still below the user, and his path the new agent's.
        const QZPaths::Parent parent{parentId, NodeText(parentId, "users")};
        // The parent is checked again against the stored tree, right before the write.
        if (!QZChecks::IsOwnAgent(parentId, parent.name))
            return;
        // The rank follows from the parent and the rank box. Nothing comes back when QZChecks
        // refuses it.
        const auto rank = QZChecks::GrantedRank(parentId, MainForm->CheckBox1->isChecked());
        if (!rank)
            return;
        QZPaths::NewRow added;
        // The node is added only when Write answers true. On a failure the new node is not added.
        if (QZParents::Write(scope + "AddAgent", QString(),
                             [&] { added = QZPaths::AddAgent(parent, *rank, Password(), person); },
                             [this] { InitMainTree(); }))
            AddAgentNode(added.id, parentId, name, *rank, added.path);
    });
}

void QZMainFormDomusterra::AddAgentNode(int id, int parentId, const QString &name, int rank, const QString &path)
{
    QZGuard::RunVoid(scope + "AddAgentNode", [=] {
        QZTreeView *tree = MainForm->TreeView1;
        QTreeWidgetItem *parent = tree->GetNodeById(parentId, "users", true);
        if (!parent)
            return;
        // The user's agents hang under "Sub Agents", the root's first child.
        if (parentId == mainConfig->currentUserId)
            parent = parent->child(0);
        QTreeWidgetItem *node = MainTreeFiller().AgentNode({id, parentId, path, rank, name});
        parent->addChild(node);
        // Makes the new agent the current node, so the tree shows where it went.
        tree->setCurrentItem(node);
    });
}

void QZMainFormDomusterra::UpdateAgent()
{
    QZGuard::RunVoid(scope + "UpdateAgent", [this] {
        // AgentId can still hold an agent after the tree has lost its selection, so both are
        // required.
        if (AgentId == 0 || !MainForm->TreeView1->Selected()) {
            Prompt::ShowMessage(selectAgent);
            return;
        }
        const QVariantHash person = ShownPerson();
        const QString name = person.value("username").toString();
        if (name.isEmpty()) {
            Prompt::ShowMessage("Please choose an \"User Name\".");
            return;
        }
        // Every value before the first write: a refused row must not follow the demotions below.
        if (!AgentForm().Fits(person, "users") || !NameIsFree(IfUserNameExists(name, true), name))
            return;
        const int id = AgentId;
        const QString shown = NodeText(id, "users");
        if (!QZChecks::IsOwnAgent(id, shown))
            return;
        // Nothing comes back when QZChecks refuses the rank change; the write does not start.
        const auto rank = QZChecks::UpdatedRank(id, MainForm->CheckBox1->isChecked());
        if (!rank)
            return;
        QList<int> demoted;
        if (!QZParents::Write(scope + "UpdateAgent", partlyUpdated,
                              [&] { demoted = QZAgentUpdate::Write(id, shown, *rank, person); },
                              [this] { InitMainTree(); }))
            return;
        // The tree changes only after a write that succeeded. The demoted agents take the new
        // rank, then the user's own name in mainConfig follows a rename of himself, then his node.
        UpdateAgentChildren(demoted, *rank);
        if (id == mainConfig->currentUserId)
            mainConfig->currentUserName = name;
        UpdateAgentNode(id, *rank, name);
    });
}

void QZMainFormDomusterra::UpdateAgentNode(int id, int rank, const QString &name)
{
    QZGuard::RunVoid(scope + "UpdateAgentNode", [=] {
        QTreeWidgetItem *node = MainForm->TreeView1->GetNodeById(id, "users", true);
        if (!node)
            return;
        node->setText(0, name);
        MainTreeFiller().SetAgentRank(node, rank);
        MainForm->TreeView1->setCurrentItem(node);
    });
}

void QZMainFormDomusterra::UpdateAgentChildren(const QList<int> &demoted, int rank)
{
    QZGuard::RunVoid(scope + "UpdateAgentChildren", [&] {
        const QZNodeFiller filler = MainTreeFiller();
        // Agents with no node in the tree are skipped. Each one that has a node takes the updated
        // agent's rank.
        for (const int below : demoted)
            if (QTreeWidgetItem *node = MainForm->TreeView1->GetNodeById(below, "users"))
                filler.SetAgentRank(node, rank);
    });
}

void QZMainFormDomusterra::UpdatePassword()
{
    QZGuard::RunVoid(scope + "UpdatePassword", [this] {
        const QTreeWidgetItem *node = MainForm->TreeView1->Selected();
        const QZNodeInfo info = QZTreeView::Info(node);
        // Only a row node of users passes; group nodes have an isItem other than 1.
        if (!node || info.isItem != 1 || !info.IsTable("users")) {
            Prompt::ShowMessage("Please select an \"Agent\".");
            return;
        }
        if (!CheckPassword() || !QZFieldCheck::Latin1("Password", Password()))
            return;
        const QString name = node->text(0);
        if (Prompt::YesNo("You choose to change the password for user \"" + name + "\".\n\nDo you want to continue?",
                          "Confirmation!")
            != Prompt::Answer::Yes)
            return;
        // The own-subtree check runs after the confirmation, so it reads the stored tree right
        // before the write.
        if (QZChecks::IsOwnAgent(info.id, name))
            QZParents::Write(
                scope + "UpdatePassword", QString(), [&] { QZAgentUpdate::SetPassword(info.id, name, Password()); },
                [this] { InitMainTree(); });
    });
}

void QZMainFormDomusterra::DeactivateAgent()
{
    QZGuard::RunVoid(scope + "DeactivateAgent", [this] {
        const int id = AgentId;
        if (id == 0) {
            Prompt::ShowMessage(selectAgent);
            return;
        }
        // A refusal of his own account does not return early. In every case below, the form is
        // emptied and the tree read again, so afterwards the page shows no agent.
        if (id == mainConfig->currentUserId) {
            Prompt::ShowMessage("You cannot deactivate your own account.");
        } else if (QTreeWidgetItem *node = GetNodeById(id, "users");
                   node && QZChecks::IsOwnAgent(id, node->text(0))
                   && QZChecks::Write(scope + "DeactivateAgent",
                                      [id, node] { QZAgentUpdate::SetActive(id, node->text(0), false); })) {
            // Deleting the item takes it out of the tree. It happens only after the write
            // succeeded.
            delete node;
        }
        EmptyAgentForm();
        InitMainTree();
    });
}
