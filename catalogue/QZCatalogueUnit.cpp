#include "catalogue/QZCatalogueUnit.h"

#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "foundation/QZTreeViewUnit.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

void RegisterCatalogue()
{
    QZSubsystems::RegisterTabInit(QZSubsystems::Tab::Domusterra, [] { mainFormDomusterra->InitDomusterra(); });
    QZSubsystems::RegisterWiring("catalogue", [] {
        QObject::connect(MainForm->TreeView1, &QTreeWidget::currentItemChanged, MainForm,
                         [](QTreeWidgetItem *node) { mainFormDomusterra->TreeView1Change(node); });
        QObject::connect(MainForm->PMTV1Deactivate, &QAction::triggered, MainForm,
                         [] { mainFormDomusterra->DeactivateNode(); });
        QObject::connect(MainForm->PMTV1Refresh, &QAction::triggered, MainForm,
                         [] { mainFormDomusterra->InitMainTree(); });

        const auto onClick = [](QPushButton *button, void (QZMainFormDomusterra::*operation)()) {
            QObject::connect(button, &QPushButton::clicked, MainForm, [operation] { (mainFormDomusterra->*operation)(); });
        };
        onClick(MainForm->BitBtn7, &QZMainFormDomusterra::UpdatePassword);
        onClick(MainForm->BitBtn8, &QZMainFormDomusterra::DeactivateAgent);
        onClick(MainForm->BitBtn9, &QZMainFormDomusterra::AddAgent);
        onClick(MainForm->BitBtn10, &QZMainFormDomusterra::UpdateAgent);
        onClick(MainForm->BitBtn12, &QZMainFormDomusterra::AddCategory);
        onClick(MainForm->BitBtn13, &QZMainFormDomusterra::UpdateCategory);
        QObject::connect(MainForm->BitBtn11, &QPushButton::clicked, MainForm, [] {
            mainFormDomusterra->DeactivateCategory();
            QZTransactionsLink::Current().InitTransactions();
        });
        // Enter in the name adds also where the button is disabled: a User meets the refusal.
        QObject::connect(MainForm->Edit14, &QLineEdit::returnPressed, MainForm,
                         [] { mainFormDomusterra->AddCategory(); });
    });
}
