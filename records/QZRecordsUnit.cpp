#include "records/QZRecordsUnit.h"

#include "catalogue/QZRecordsLinkUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "records/ListDetailsUnit.h"
#include "records/OwnerDetailsUnit.h"
#include "records/ProductDetailsUnit.h"
#include "records/QZMainFormSearchUnit.h"
#include "records/QZReportsDomusterraUnit.h"
#include "records/TransProdImagesUnit.h"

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
    void ShowProductDetails(int productId, int mode) override { ProductDetailsForm->QZShowModal(productId, mode); }
    void ShowOwnerDetails(int productId, int mode) override { OwnerDetailsForm->QZShowModal(productId, mode); }
};
}

void RegisterRecords()
{
    static QZRecordsServices services;
    QZRecordsLink::Replace(&services);
    QZReportsDomusterra::Register();
    QZSubsystems::RegisterForm(4, ProductDetailsForm);
    QZSubsystems::RegisterForm(6, OwnerDetailsForm);
    QZSubsystems::RegisterForm(15, TransProdImagesForm);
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
        // The pictures of the product shown in ListView2 (main) or ListView3 (second).
        for (const auto &[item, id] : {std::pair{form->PMLV2Images, &QZTransactionsLink::mainId},
                                       std::pair{form->PMLV3Images, &QZTransactionsLink::secondId}})
            QObject::connect(item, &QAction::triggered, form, [id] {
                TransProdImagesForm->QZShowModal(QZTransactionsLink::Current().*id, 0);
            });
    });
}
