/*
 * Hooks the records subsystem into the main program. A single QZRecordsServices object answers the
 * catalogue's and the transactions tab's calls by forwarding them to the report launchers and the
 * details dialogs. RegisterRecords installs that object, registers the reports, the forms under
 * their numbers, the Search tab's initialiser and a wiring step. The wiring lambda connects the
 * main window's buttons and menu items to the search, contact and details actions. Every
 * connection takes the main form as its context, so it ends with that form.
 */
#include "records/QZRecordsUnit.h"

#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZRecordsLinkUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "records/ContactDetailsUnit.h"
#include "records/DeactivatedContactsUnit.h"
#include "records/ImportDetailsFormUnit.h"
#include "records/ListDetailsUnit.h"
#include "records/OwnerDetailsUnit.h"
#include "records/ProductDetailsUnit.h"
#include "records/QZMainFormSearchUnit.h"
#include "records/QZReportsDomusterraUnit.h"
#include "records/TransProdImagesUnit.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include <tuple>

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
    void ShowProductDetails(int productId, int mode, const QString &shownName) override
    {
        ProductDetailsForm->QZShowModal(productId, mode, shownName);
    }
    void ShowOwnerDetails(int productId, int mode, const QString &shownName) override
    {
        OwnerDetailsForm->QZShowModal(productId, mode, shownName);
    }
    void ShowProductImages(int productId, int mode, const QString &shownName) override
    {
        TransProdImagesForm->QZShowModal(productId, mode, shownName);
    }
    void InitContacts() override { mainFormDomusterra->InitContacts(); }
};
}

void RegisterRecords()
{
    // A function-local static lives for the rest of the program, so the pointer handed to Replace
    // never dangles, and a second call reuses the same object.
    static QZRecordsServices services;
    QZRecordsLink::Replace(&services);
    // Registers only the launchers the menu reaches; the reports of a single agent, category or
    // product go through the services above.
    QZReportsDomusterra::Register();
    QZSubsystems::RegisterForm(4, ProductDetailsForm);
    QZSubsystems::RegisterForm(6, OwnerDetailsForm);
    QZSubsystems::RegisterForm(15, TransProdImagesForm);
    QZSubsystems::RegisterForm(35, ListDetailsForm);
    QZSubsystems::RegisterForm(36, ContactDetailsForm);
    QZSubsystems::RegisterForm(37, DeactivatedContactsForm);
    QZSubsystems::RegisterForm(38, ImportForm);
    QZSubsystems::RegisterTabInit(QZSubsystems::Tab::Search, [] { mainFormSearch->InitSearch(); });
    // The connections are made inside the stored lambda, so MainForm and its widgets are read when
    // that lambda runs rather than here.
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
        // The Contacts page; "Add" shows the contact dialog without a contact: a new one.
        for (const auto &[button, item, run] :
             {std::tuple{form->BitBtn56, form->PMLV11Refresh, &QZMainFormDomusterra::SearchContacts},
              std::tuple{form->BitBtn57, form->PMLV11Deactivate, &QZMainFormDomusterra::DeactivateContacts},
              std::tuple{form->BitBtn59, form->PMLV11Edit, &QZMainFormDomusterra::ShowContactDetails}}) {
            // run is a pointer to a member function of QZMainFormDomusterra, copied into each
            // lambda. mainFormDomusterra is read at each click, so the object in place at that
            // moment handles it. The button and the menu item of one row run the same member.
            QObject::connect(button, &QPushButton::clicked, form, [run] { (mainFormDomusterra->*run)(); });
            QObject::connect(item, &QAction::triggered, form, [run] { (mainFormDomusterra->*run)(); });
        }
        // exec shows the contact dialog modally and returns when it closes; the button and the
        // menu item open it the same way.
        QObject::connect(form->BitBtn58, &QPushButton::clicked, form, [] { ContactDetailsForm->exec(); });
        QObject::connect(form->PMLV11Add, &QAction::triggered, form, [] { ContactDetailsForm->exec(); });
        QObject::connect(form->MMDeactivatedContacts, &QAction::triggered, form,
                         [] { DeactivatedContactsForm->exec(); });
        // The pictures of the product shown in ListView2 (main) or ListView3 (second).
        for (const auto &[item, id] : {std::pair{form->PMLV2Images, &QZTransactionsLink::mainId},
                                       std::pair{form->PMLV3Images, &QZTransactionsLink::secondId}})
            QObject::connect(item, &QAction::triggered, form, [id] {
                // id points to a member of QZTransactionsLink, and Current() is called at each
                // trigger, so the product opened is the one selected at that moment. Mode 0 opens
                // the live product with no shown name.
                TransProdImagesForm->QZShowModal(QZTransactionsLink::Current().*id, 0);
            });
    });
}
