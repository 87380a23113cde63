#pragma once

#include <QHash>
#include <QMainWindow>

#include <memory>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class QTabWidget;
class QZBrowseDialog;
class QZImage;
class QZImageList;
class QZListView;
class QZOpenDialog;
class QZRadioGroup;
class QZTreeView;
class ReportDataView;
class ReportEngine;
class ReportProject;
class TADOConnection;
class TADOQuery;

// The main window of Domusterra. Its controls are the interface between the window controllers:
// each is a public member under its own name, which is also its objectName. The window itself
// handles showing, closing, Escape, the tray, the drag cursors of both trees and the keys
// that run a page's main button; every other command is connected by the controller that
// carries it out. The phone fields keep their own rule (QZPhoneEdit).
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // The window's commands act for the logged-in user only: with nobody logged in the tabs
    // and the Domusterra and Transactions menus stay disabled. The caption names who is
    // logged in, or is the program's title while nobody is.
    void ApplyLoginState();

    // The show sequence; runs each time the window is shown (queued after the show).
    void FormShow();

    void MMMinimizeToTrayClick();
    void MMExitClick();
    void MMOnlineHelpClick();
    void PMTrayMinimizeToTrayClick();
    void TrayIcon1DblClick();
    void PMTrayExitClick();
    void PMLV8SelectAllClick();
    void PMLV8DeselectAllClick();

Q_SIGNALS:
    // Raised by the show sequence with nobody logged in. The start-up connects them directly
    // to the modal server-address and login dialogs, so each has run when the signal returns.
    void ServerHostFormWanted();
    void LoginFormWanted();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildDomusterraTab();
    void BuildAgentsPage();
    void BuildCategoriesPage();
    void BuildProductsPage();
    void BuildContactsPage();
    void BuildTransactionsTab();
    void BuildTransactionPage();
    void BuildTransactionDetailsPage();
    void BuildFinalizedTransactionsPage();
    void BuildPossibleOffersPage();
    void BuildCalculatorPage();
    void BuildContractsTab();
    void BuildSearchTab();
    void BuildMainMenu();
    void BuildPopupMenus();
    void BuildTray();
    void BuildComponents();
    void WireWindow();

    void HideToTray();
    void ToggleTray();
    void DragCursor(QZTreeView *tree, const char *event, Qt::CursorShape shape);
    void RouteKey(QWidget *field, int key, QAbstractButton *button);

    // Fields whose Enter (or Delete) runs a button of their page.
    QHash<QObject *, QAbstractButton *> enterRoutes;
    QHash<QObject *, QAbstractButton *> deleteRoutes;

public:
    // Picture lists.
    QZImageList *TabImageList;
    QZImageList *MainTreeImageList;
    QZImageList *PopupMenuImageList;

    // Choosers used by the tab controllers.
    QZOpenDialog *OpenPictureDialog1;
    QZOpenDialog *OpenDialog1;
    QZBrowseDialog *dcBrowseDialog1;

    // Report chain: the reports' own connection (opened for each report), the query of every
    // report's data, the data view the reports read, the projects and their engines (the
    // calculators hand their tables to the transactions' project in memory).
    TADOConnection *ADOConnection1;
    std::unique_ptr<TADOQuery> ADOQuery1;
    std::unique_ptr<ReportDataView> RvDataSetConnection1;
    std::unique_ptr<ReportProject> RvProjectDomusterra;
    ReportEngine *RvSystemDomusterra;
    std::unique_ptr<ReportProject> RvProjectTransactions;
    ReportEngine *RvSystemTransactions;

    QTabWidget *PageControl1;

    // Top tab "Domusterra": the main tree and the Agents, Categories, Products and Contacts pages.
    QWidget *TabSheet1;
    QZTreeView *TreeView1;
    QTabWidget *PageControl2;

    QWidget *TabSheet6;
    QLineEdit *Edit2, *Edit3, *Edit4;
    QPushButton *BitBtn7;
    QLabel *Label5;
    QLineEdit *Edit5, *Edit6, *Edit7;
    QDateEdit *DateTimePicker1;
    QComboBox *ComboBox1;
    QLineEdit *Edit8, *Edit9;
    QLineEdit *MaskEdit1, *MaskEdit2, *MaskEdit3;
    QLineEdit *Edit10, *Edit11, *Edit12, *Edit13;
    QCheckBox *CheckBox1;
    QPlainTextEdit *Memo1;
    QPushButton *BitBtn8, *BitBtn9, *BitBtn10;

    QWidget *TabSheet7;
    QLineEdit *Edit14;
    QPlainTextEdit *Memo2;
    QPushButton *BitBtn11, *BitBtn12, *BitBtn13;

    QWidget *TabSheet8;
    QLineEdit *Edit15;
    QCheckBox *CheckBox2;
    QZRadioGroup *RadioGroup1;
    QPushButton *BitBtn17, *BitBtn18, *BitBtn19;
    QZListView *ListView1;
    QZImage *Image1;
    QPushButton *BitBtn14, *BitBtn15, *BitBtn16;

    QWidget *TabSheet14;
    QLineEdit *Edit19;
    QComboBox *ComboBox7;
    QPushButton *BitBtn56;
    QZListView *ListView11;
    QPushButton *BitBtn57, *BitBtn58, *BitBtn59;

    // Top tab "Transactions": the transactions tree and its five pages.
    QWidget *TabSheet3;
    QZTreeView *TreeView2;
    QTabWidget *PageControl3;

    QWidget *TabSheet9;
    QZListView *ListView2, *ListView3;
    QPushButton *BitBtn20, *BitBtn21, *BitBtn22;

    QWidget *TabSheet12;
    QLabel *Label27;
    QPushButton *BitBtn23, *BitBtn24;
    QZListView *ListView4;
    QPlainTextEdit *Memo3;
    QLabel *Label31;
    QComboBox *ComboBox2;
    QPushButton *BitBtn25, *BitBtn26, *BitBtn27;
    QZListView *ListView5;
    QLabel *Label35;
    QPushButton *BitBtn28;

    QWidget *TabSheet13;
    QZListView *ListView9;
    QPushButton *BitBtn52, *BitBtn53;

    QWidget *TabSheet10;
    QLabel *Label32;
    QLineEdit *Edit16;
    QComboBox *ComboBox3;
    QLineEdit *Edit17;
    QComboBox *ComboBox4;
    QZRadioGroup *RadioGroup2;
    QCheckBox *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7, *CheckBox8, *CheckBox9, *CheckBox10;
    QCheckBox *CheckBox11, *CheckBox12, *CheckBox13, *CheckBox14, *CheckBox15, *CheckBox16, *CheckBox17, *CheckBox18;
    QPushButton *BitBtn29, *BitBtn30, *BitBtn31, *BitBtn32;
    QZListView *ListView6;

    QWidget *TabSheet11;
    QPushButton *BitBtn40, *BitBtn41, *BitBtn42;
    QPushButton *BitBtn43, *BitBtn44, *BitBtn45, *BitBtn46, *BitBtn47, *BitBtn48, *BitBtn49, *BitBtn50, *BitBtn51;
    QPushButton *BitBtn33;
    QZListView *ListView7;
    QPushButton *BitBtn34, *BitBtn35, *BitBtn36;

    // Top tab "Contracts".
    QWidget *TabSheet2;
    QZListView *ListView8;
    QPushButton *BitBtn37, *BitBtn38, *BitBtn39, *BitBtn54;

    // Top tab "Search".
    QWidget *TabSheet4;
    QLineEdit *Edit18;
    QComboBox *ComboBox5, *ComboBox6;
    QPushButton *BitBtn55;
    QZListView *ListView10;

    // Main menu.
    QMenuBar *MainMenu1;
    QMenu *MMFile;
    QAction *MMMinimizeToTray, *MMExit;
    QMenu *MMDomusterra;
    QAction *MMAgents, *MMCategoriesandProducts, *MMAssignProductstoAgents, *MMAssignProductstoCategories;
    QAction *MMDeactivatedContacts;
    QMenu *MMDomusterraPrintReports, *MMRptAgents, *MMRptCategories;
    QAction *MMRptAgSmallReport, *MMRptAgAllDetails, *MMRptCatSmallReport, *MMRptCatAllDetails;
    QMenu *MMTransactions;
    QAction *MMDeactivatedTransactions, *MMExecutedTransactions, *MMEditTaxes;
    QMenu *MMCalculator, *MMBusinessFunctions, *MMFinanceFunctions;
    QAction *MMAddCustomEquation;
    QAction *MMDoubleDecliningBalance, *MMStraightLineDepreciation, *MMSumOfTheYearOrMonthDigitsDepreciation;
    QAction *MMTheFutureValueOfAnInvestment, *MMTheNumberOfPeriodsOfAnInvestment, *MMMakingAnInvestmentOrPayingALoan;
    QAction *MMThePresentValueOfAnInvestment, *MMTheAmountPaidAsPrincipal, *MMTheAmountPaidAsInterest;
    QAction *MMTheInternalRateOfReturn, *MMTheNetPresentValue, *MMTheInterestRate;
    QMenu *MMTransactionsPrintReports;
    QAction *MMFinalizedTransactions;
    QMenu *MMTools;
    QAction *MMChangeDatabaseIP, *MMOptions, *MMUpdate, *MMDatabaseIntegrity;
    QMenu *MMHelp;
    QAction *MMHelpManual, *MMOnlineHelp, *MMSendMeYourRequest, *MMAboutManageDomusterra;

    // Popup menus.
    QMenu *PMTV1PopupMenu;
    QAction *PMTV1Deactivate, *PMTV1Refresh, *PMTV1PrintDetails;
    QMenu *PMLV1PopupMenu;
    QAction *PMLV1AddImages, *PMLV1SaveImages, *PMLV1DeleteImages;
    QMenu *PMImage1PopupMenu;
    QAction *PMImage1Clear, *PMImage1PreviewinNewWindow;
    QMenu *PMLV11PopupMenu;
    QAction *PMLV11Add, *PMLV11Edit, *PMLV11Refresh, *PMLV11Deactivate;
    QMenu *PMTV2PopupMenu;
    QAction *PMTV2Refresh;
    QMenu *PMTV2ProductType;
    QAction *PMTV2Seller, *PMTV2Buyer, *PMTV2OfferForRent, *PMTV2AskToRent;
    QMenu *PMLV2PopupMenu;
    QAction *PMLV2Images, *PMLV2ProductDetails, *PMLV2OwnerDetails, *PMLV2PrintProductDetails;
    QAction *PMLV2PrintAgentDetails, *PMLV2Rename;
    QMenu *PMLV3PopupMenu;
    QAction *PMLV3Images, *PMLV3ProductDetails, *PMLV3OwnerDetails, *PMLV3PrintProductDetails;
    QAction *PMLV3PrintAgentDetails, *PMLV3Rename;
    QMenu *PMLV4PopupMenu;
    QAction *PMLV4Assign, *PMLV4Edit, *PMLV4Print, *PMLV4Delete;
    QMenu *PMLV5PopupMenu;
    QAction *PMLV5Add, *PMLV5EditTaxes, *PMLV5Delete;
    QMenu *PMLV9PopupMenu;
    QAction *PMLV9Refresh, *PMLV9Details, *PMLV9Deactivate;
    QMenu *PMLV7PopupMenu;
    QAction *PMLV7Compute, *PMLV7Add, *PMLV7Edit, *PMLV7Delete;
    QMenu *PMLV8PopupMenu;
    QAction *PMLV8SelectAll, *PMLV8DeselectAll, *PMLV8Refresh, *PMLV8AddContract, *PMLV8EditContract;
    QAction *PMLV8OpenWith, *PMLV8SaveContract, *PMLV8DeleteContract;
    QMenu *PMLV10PopupMenu;
    QAction *PMLV10ProductDetails, *PMLV10OwnerDetails;
    QMenu *PMLV10Print;
    QAction *PMLV10PrintAgentDetails, *PMLV10PrintCategoryDetails, *PMLV10PrintProductDetails;

    // Tray icon and its menu.
    QSystemTrayIcon *TrayIcon1;
    QMenu *PMTrayPopupMenu;
    QAction *PMTrayMinimizeToTray, *PMTrayExit;
};

extern TMainForm *MainForm;
