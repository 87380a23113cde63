/*
 * Hands the catalogue's parts to QZSubsystems. Each dialog is registered under its numeric id. Two
 * callbacks are registered for the Domusterra tab: one sets it up and one reads its tree again. A
 * wiring callback named "catalogue" connects the main window's menus, buttons, tree and lists to
 * QZMainFormDomusterra or to the dialogs. Nothing here runs a handler itself. Every lambda reads
 * the globals MainForm, mainFormDomusterra, the dialogs and QZTransactionsLink::Current() only
 * when it runs, so they must exist by then. Each connection uses MainForm as its context object,
 * so Qt drops it when MainForm is destroyed.
 */
#include "catalogue/QZCatalogueUnit.h"

#include "catalogue/AgentsUnit.h"
#include "catalogue/AssignProductsToAgentsUnit.h"
#include "catalogue/AssignProductsToCategoriesUnit.h"
#include "catalogue/CatAssignChildrenUnit.h"
#include "catalogue/CatProdUnit.h"
#include "catalogue/PreviewImageUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "catalogue/TransRenameProdUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "foundation/QZTreeReadingUnit.h"
#include "foundation/QZTreeViewUnit.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// Only registers: forms, tab callbacks and a wiring lambda that QZSubsystems runs when it chooses.
// Any order of calls between them is set there, not here.
void RegisterCatalogue()
{
    QZSubsystems::RegisterForm(5, PreviewImageForm);
    QZSubsystems::RegisterForm(7, AgentsForm);
    QZSubsystems::RegisterForm(8, CatProdForm);
    QZSubsystems::RegisterForm(9, CatAssignChildrenForm);
    QZSubsystems::RegisterForm(10, AssignProductsToAgentsForm);
    QZSubsystems::RegisterForm(11, AssignProductsToCategoriesForm);
    QZSubsystems::RegisterForm(14, TransRenameProdForm);
    // Setting up the tab after a login is delegated to InitDomusterra.
    QZSubsystems::RegisterTabInit(QZSubsystems::Tab::Domusterra, [] { mainFormDomusterra->InitDomusterra(); });
    QZSubsystems::RegisterTabReading(QZSubsystems::Tab::Domusterra, [] {
        // QZTreeReading::ReadAgain is given the main tree and InitMainTree as the way to rebuild
        // it, so a re-read of the tab goes through the same builder as the Refresh action.
        QZTreeReading::ReadAgain(MainForm->TreeView1, [] { mainFormDomusterra->InitMainTree(); });
    });
    QZSubsystems::RegisterWiring("catalogue", [] {
        // currentItemChanged sends (current, previous). The lambda takes only the first, which Qt
        // allows, so TreeView1Change sees only the newly current node, which may be null when the
        // tree is emptied.
        QObject::connect(MainForm->TreeView1, &QTreeWidget::currentItemChanged, MainForm,
                         [](QTreeWidgetItem *node) { mainFormDomusterra->TreeView1Change(node); });
        // CurrentClicked is QZTreeView's own signal, kept apart from the change of current node,
        // so a click on the node already current still reaches TreeView1Click.
        QObject::connect(MainForm->TreeView1, &QZTreeView::CurrentClicked, MainForm,
                         [](QTreeWidgetItem *node) { mainFormDomusterra->TreeView1Click(node); });
        QObject::connect(MainForm->PMTV1Deactivate, &QAction::triggered, MainForm,
                         [] { mainFormDomusterra->DeactivateNode(); });
        QObject::connect(MainForm->PMTV1Refresh, &QAction::triggered, MainForm,
                         [] { mainFormDomusterra->InitMainTree(); });
        // The watcher is given the tree, the page control and TabSheet1. EnsureMainTree, not
        // InitMainTree, is what it calls.
        QZTreeReading::Watch(MainForm->TreeView1, MainForm->PageControl1, MainForm->TabSheet1,
                             [] { mainFormDomusterra->EnsureMainTree(); });
        QObject::connect(MainForm->MMAgents, &QAction::triggered, MainForm,
                         [] { QZGuard::RunVoid("TMainForm::MMAgentsClick", [] { AgentsForm->exec(); }); });
        QObject::connect(MainForm->PMTV1PrintDetails, &QAction::triggered, MainForm,
                         [] { mainFormDomusterra->PrintNodeDetails(); });
        QObject::connect(MainForm->TreeView1, &QZTreeView::Dropped, MainForm,
                         [](const QPoint &point) { mainFormDomusterra->TreeView1DragDrop(point.x(), point.y()); });
        QObject::connect(MainForm->MMCategoriesandProducts, &QAction::triggered, MainForm, [] {
            QZGuard::RunVoid("TMainForm::MMCategoriesandProductsClick", [] { CatProdForm->exec(); });
        });
        // The products shown on the Transactions tab's Transaction page.
        QObject::connect(MainForm->PMLV2Rename, &QAction::triggered, MainForm,
                         [] { TransRenameProdForm->QZShowModal(QZTransactionsLink::Current().mainId, false, 0); });
        QObject::connect(MainForm->PMLV3Rename, &QAction::triggered, MainForm,
                         [] { TransRenameProdForm->QZShowModal(QZTransactionsLink::Current().secondId, false, 0); });

        // The Transactions tab is read again only after the deactivation has run, so it reflects
        // whatever state the database now holds, whether or not the deactivation was made.
        QObject::connect(MainForm->BitBtn14, &QPushButton::clicked, MainForm, [] {
            mainFormDomusterra->DeactivateProduct();
            QZTransactionsLink::Current().InitTransactions();
        });
        QObject::connect(MainForm->BitBtn15, &QPushButton::clicked, MainForm, [] { mainFormDomusterra->AddProduct(); });
        QObject::connect(MainForm->BitBtn16, &QPushButton::clicked, MainForm,
                         [] { mainFormDomusterra->UpdateProduct(); });
        QObject::connect(MainForm->BitBtn17, &QPushButton::clicked, MainForm,
                         [] { mainFormDomusterra->AddProductImage(); });
        QObject::connect(MainForm->BitBtn18, &QPushButton::clicked, MainForm,
                         [] { mainFormDomusterra->ShowProductDetails(); });
        QObject::connect(MainForm->BitBtn19, &QPushButton::clicked, MainForm,
                         [] { mainFormDomusterra->ShowOwnerDetails(); });
        QObject::connect(MainForm->PMLV1AddImages, &QAction::triggered, MainForm,
                         [] { mainFormDomusterra->AddProductImage(); });
        QObject::connect(MainForm->PMLV1SaveImages, &QAction::triggered, MainForm,
                         [] { mainFormDomusterra->SaveImagesFromList(); });
        QObject::connect(MainForm->PMLV1DeleteImages, &QAction::triggered, MainForm,
                         [] { mainFormDomusterra->DeleteProdImg(); });
        QObject::connect(MainForm->ListView1, &QZListView::RowChosen, MainForm,
                         [](QTreeWidgetItem *row) { mainFormDomusterra->SetProdImg(row->text(0)); });
        QObject::connect(MainForm->PMImage1Clear, &QAction::triggered, MainForm,
                         [] { mainFormDomusterra->SetDefaultProductImage(); });
        QObject::connect(MainForm->PMImage1PreviewinNewWindow, &QAction::triggered, MainForm, [] {
            QZGuard::RunVoid("TMainForm::PMImage1PreviewinNewWindowClick", [] { TPreviewImageForm::ShowNew(); });
        });
        // Helper for buttons whose handler is a plain member of QZMainFormDomusterra. The member
        // pointer is captured by value and applied to mainFormDomusterra when clicked, so the
        // object is looked up at click time.
        const auto onClick = [](QPushButton *button, void (QZMainFormDomusterra::*operation)()) {
            QObject::connect(button, &QPushButton::clicked, MainForm, [operation] { (mainFormDomusterra->*operation)(); });
        };
        onClick(MainForm->BitBtn7, &QZMainFormDomusterra::UpdatePassword);
        onClick(MainForm->BitBtn8, &QZMainFormDomusterra::DeactivateAgent);
        onClick(MainForm->BitBtn9, &QZMainFormDomusterra::AddAgent);
        onClick(MainForm->BitBtn10, &QZMainFormDomusterra::UpdateAgent);
        onClick(MainForm->BitBtn12, &QZMainFormDomusterra::AddCategory);
        onClick(MainForm->BitBtn13, &QZMainFormDomusterra::UpdateCategory);
        // Same pattern as BitBtn14: after deactivating a category the Transactions tab is
        // reloaded.
        QObject::connect(MainForm->BitBtn11, &QPushButton::clicked, MainForm, [] {
            mainFormDomusterra->DeactivateCategory();
            QZTransactionsLink::Current().InitTransactions();
        });
        // Enter in the name adds also where the button is disabled: a User meets the refusal.
        QObject::connect(MainForm->Edit14, &QLineEdit::returnPressed, MainForm,
                         [] { mainFormDomusterra->AddCategory(); });
        // Both assignment dialogs open modally with exec.
        QObject::connect(MainForm->MMAssignProductstoAgents, &QAction::triggered, MainForm,
                         [] { AssignProductsToAgentsForm->exec(); });
        QObject::connect(MainForm->MMAssignProductstoCategories, &QAction::triggered, MainForm,
                         [] { AssignProductsToCategoriesForm->exec(); });
    });
}
