#include "records/QZRecordsUnit.h"

#include "catalogue/QZRecordsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "records/ListDetailsUnit.h"
#include "records/QZMainFormSearchUnit.h"
#include "records/QZReportsDomusterraUnit.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

namespace
{
// What the catalogue and the transactions tab reach of the records subsystem.
class QZRecordsServices : public QZRecordsLink
{
public:
    void PrintAgentDetails(int agentId) override { QZReportsDomusterra::AgReport(agentId); }
    void PrintCategoryDetails(int categoryId) override { QZReportsDomusterra::CatReport(categoryId); }
    void PrintProductDetails(int productId, bool isMain, int source) override
    {
        QZReportsDomusterra::ProdReport(productId, isMain, source);
    }
};
}

void RegisterRecords()
{
    static QZRecordsServices services;
    QZRecordsLink::Replace(&services);
    QZReportsDomusterra::Register();
    QZSubsystems::RegisterForm(35, ListDetailsForm);
    QZSubsystems::RegisterTabInit(QZSubsystems::Tab::Search, [] { mainFormSearch->InitSearch(); });
    QZSubsystems::RegisterWiring("records", [] {
        TMainForm *form = MainForm;
        // A choice of the user, not the refills of InitSearch; the Contacts tab's column list
        // runs the same handler.
        for (QComboBox *combo : {form->ComboBox5, form->ComboBox7})
            QObject::connect(combo, &QComboBox::activated, form, [] { mainFormSearch->FillComboBox6(); });
        QObject::connect(form->BitBtn55, &QPushButton::clicked, form, [] { mainFormSearch->Search(); });
        QObject::connect(form->PMLV10ProductDetails, &QAction::triggered, form,
                         [] { ListDetailsForm->QZShowModalProductDetails(); });
        QObject::connect(form->PMLV10OwnerDetails, &QAction::triggered, form,
                         [] { ListDetailsForm->QZShowModalOwnerDetails(); });
        QObject::connect(form->PMLV10PrintAgentDetails, &QAction::triggered, form,
                         [] { mainFormSearch->PrintAgentDetails(); });
        QObject::connect(form->PMLV10PrintCategoryDetails, &QAction::triggered, form,
                         [] { mainFormSearch->PrintCategoryDetails(); });
        QObject::connect(form->PMLV10PrintProductDetails, &QAction::triggered, form,
                         [] { mainFormSearch->PrintProductDetails(); });
    });
}
