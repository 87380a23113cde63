#include "catalogue/QZCatalogueUnit.h"

#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "foundation/QZTreeViewUnit.h"

#include <QAction>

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
    });
}
