/*
 * Builds and runs the program's main window. The constructor first makes the shared non-visual
 * parts (image lists, file dialogs, the database connection and the two report projects), then the
 * popup menus, the four top tabs with their pages, the menu bar and the tray icon, and last wires
 * shortcuts, signals and key routes. That order matters: the page builders read PopupMenuImageList
 * and hand the popup menus to AttachPopup, WireWindow connects the tray icon and menu entries, and
 * ApplyLoginState switches MMDomusterra and MMTransactions. The login state kept in mainConfig
 * drives the window: ApplyLoginState enables or disables the pages and menus, and FormShow, queued
 * after each show the program makes itself, asks for the server host and login dialogs through
 * signals while nobody is logged in. Closing asks mainFormCtl whether the program may end and then
 * quits the application, so hiding to the tray and closing stay two separate paths.
 */
#include "foundation/MainUnit.h"

#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZFileChooserUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZImageUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZMainFormUnit.h"
#include "foundation/QZPhoneEditUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "foundation/QZPopupEscapeUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZReportLaunchersUnit.h"
#include "foundation/QZSideBySideUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/ado/AdoQuery.h"
#include "platform/forms/WindowFit.h"
#include "platform/report/ReportDataView.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportProject.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QVBoxLayout>

// The global handle to the main window; it starts null and the constructor below does not assign
// it.
TMainForm *MainForm = nullptr;

namespace
{
// Used three ways: as the caption while nobody is logged in, as the tray icon's tooltip and as the
// text of the tray message that FormShow shows.
const QString applicationTitle = "Redezirivu Domusterra";

// A bare page; its builder sets a layout on it only after all of its widgets exist, and setting
// that layout makes the page their parent.
QWidget *NewPage(const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    return page;
}

// Every tab stays in sight with its whole text: the window grows to the tabs rather than
// scroll or shorten them.
QTabWidget *NewTabs(const QString &name)
{
    auto *tabs = new QTabWidget;
    tabs->setObjectName(name);
    // With no scroll buttons and no eliding, the tab bar's size hint covers every tab's full text,
    // so adding a tab widens the least size of the whole window.
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideNone);
    return tabs;
}

// maxLength 0: no limit beyond the line edit's own.
QLineEdit *NewEdit(const QString &name, int maxLength = 0)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    // Zero or a negative value skips the call, leaving QLineEdit's own default limit of 32767
    // characters; NewPassword passes 64, the same limit as the user name field.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QLineEdit *NewPassword(const QString &name)
{
    // Reuses NewEdit, so a password field has the same 64 character limit as Edit2, the user name
    // it belongs to.
    QLineEdit *edit = NewEdit(name, 64);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet("lineedit-password-character: 42");  // shown as "*"
    return edit;
}

// The engines of both report projects are set up alike.
ReportEngine *NewReportEngine(const QString &name, QWidget *window)
{
    // The two calls from BuildComponents differ only in the object name, so RvSystemDomusterra and
    // RvSystemTransactions start with the same titles, status formats, zoom and printer scale of
    // 100.
    auto *engine = new ReportEngine(window);
    engine->setObjectName(name);
    engine->TitleSetup = "Output Options";
    engine->TitleStatus = "Report Status";
    engine->TitlePreview = "Report Preview";
    engine->StatusFormatFile = "Generating page %p";
    engine->StatusFormatPrinter = "Printing page %p";
    engine->PrinterTitle = "Rave Report";
    engine->PreviewZoom = 100;
    engine->PrinterScaleX = 100;
    engine->PrinterScaleY = 100;
    return engine;
}

QPushButton *NewButton(const QString &name, const QString &caption, const QIcon &icon = QIcon())
{
    // Auto default is switched off so that a focused button does not take Enter for itself; Enter
    // reaches a button only through the routes that RouteKey sets up in WireWindow.
    auto *button = new QPushButton(icon, caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QCheckBox *NewCheck(const QString &name, const QString &caption)
{
    auto *check = new QCheckBox(caption);
    check->setObjectName(name);
    return check;
}

// A fixed drop-down list: the user chooses, never types.
QComboBox *NewCombo(const QString &name, const QStringList &items = {}, int index = -1)
{
    // The current index defaults to -1, so a combo built with items but no index shows nothing
    // chosen, and one built with no items stays empty. Example: ComboBox1 gets Male and Female
    // with index 0, so it starts on Male.
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(false);
    // The box widens to its longest item but stays at least 10 characters wide; ComboBox3 lowers
    // that floor to 4 after it is built.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMinimumContentsLength(10);
    combo->addItems(items);
    combo->setCurrentIndex(index);
    return combo;
}

QPlainTextEdit *NewMemo(const QString &name)
{
    auto *memo = new QPlainTextEdit;
    memo->setObjectName(name);
    // No wrapping, with both scroll bars shown even when not needed, so long lines scroll sideways
    // and the bars do not come and go as text is typed.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

// The main window's own wording of the note, without the dialogs' full stop.
const QString requiredNote = "Fields with (*) are required";

QLabel *NewLabel(const QString &text, QWidget *buddy = nullptr)
{
    auto *label = new QLabel(text);
    // A null buddy leaves the label unattached; given a field, the label is tied to it, and a
    // mnemonic in the label's text would move focus there.
    label->setBuddy(buddy);
    return label;
}

QLabel *NewNamedLabel(const QString &name, const QString &text, bool bold, int pointSize = 0)
{
    QLabel *label = NewLabel(text);
    label->setObjectName(name);
    // The label's own font is copied and changed. Passing false clears bold even where the
    // inherited font is bold, and a point size of 0 keeps the inherited size.
    QFont font = label->font();
    font.setBold(bold);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

// A page's bottom row: some buttons at the left, the others at the right.
QHBoxLayout *ButtonRow(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right)
{
    auto *row = new QHBoxLayout;
    for (QWidget *widget : left)
        row->addWidget(widget);
    // The stretch sits between the two groups, so with an empty right list the left buttons still
    // stay together at their natural width on the left.
    row->addStretch(1);
    for (QWidget *widget : right)
        row->addWidget(widget);
    return row;
}

// A labelled field, the label above it.
QVBoxLayout *Titled(const QString &title, QWidget *field)
{
    auto *column = new QVBoxLayout;
    column->addWidget(NewLabel(title, field));
    // Stretch 1 gives the field, a memo in every caller here, all spare height of the column while
    // the label keeps its own.
    column->addWidget(field, 1);
    return column;
}

// A tree panel drawn 200 wide in the client area of 772 beside its pages.
QZSideBySide *TreeBesidePages(QWidget *tree, int treeLeast, QWidget *pages)
{
    // The pages get the rest of the 772 wide client area, 772 - 200 = 572. treeLeast is passed
    // through as given: 200 from the Domusterra tab and 50 from the Transactions tab.
    return new QZSideBySide(tree, treeLeast, 200, pages, 772 - 200);
}

QAction *Entry(QMenu *menu, const QString &name, const QString &caption, const QIcon &icon = QIcon())
{
    // The menu creates and owns the action; it gets the same object name as the field that stores
    // it.
    QAction *action = menu->addAction(icon, caption);
    action->setObjectName(name);
    return action;
}

// An entry that exists but is never shown.
QAction *HiddenEntry(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = Entry(menu, name, caption);
    // The action stays in its menu, so it can still be enabled, connected or shown by code, but
    // the menu does not draw it.
    action->setVisible(false);
    return action;
}

QMenu *Submenu(QMenu *parent, const QString &name, const QString &caption, const QIcon &icon = QIcon())
{
    QMenu *menu = parent->addMenu(icon, caption);
    menu->setObjectName(name);
    // The submenu and the action that opens it share the name, so a lookup by that name finds
    // either object.
    menu->menuAction()->setObjectName(name);
    return menu;
}

QMenu *Popup(QWidget *owner, const QString &name)
{
    // The window is the menu's parent, so each popup lives as long as the window.
    auto *menu = new QMenu(owner);
    menu->setObjectName(name);
    return menu;
}

// Right click on the widget opens the menu; item views report the point in their viewport.
void AttachPopup(QWidget *widget, QMenu *menu)
{
    // With CustomContextMenu the widget emits customContextMenuRequested with the point instead of
    // opening a menu of its own.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *view = qobject_cast<QAbstractScrollArea *>(widget);
    // Scroll areas such as the tree and list views report the point in viewport coordinates, so
    // mapping it from the outer widget would place the menu off by the frame and header. Example:
    // a click 10 pixels below a 20 pixel header arrives as y 10 and is mapped from the viewport.
    QWidget *origin = view ? view->viewport() : widget;
    // The menu is the connection's context object, so the connection goes away with the menu.
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [menu, origin](const QPoint &point) { menu->popup(origin->mapToGlobal(point)); });
}
}

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName("MainForm");
    // The window hides into the tray: it ends the program itself when it closes (FormClose),
    // and a dialog closed while it is hidden must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    // Must come first: the image lists give every later button, tab and menu entry its icon.
    BuildComponents();
    setWindowIcon(QZPictures::Program());
    // Must run before any page builder, since AttachPopup there is handed the popup menu fields
    // this method fills; called later, those fields would not yet be set.
    BuildPopupMenus();

    // The nested builders fill the TabSheet fields that the addTab calls below use, so all four
    // builders run before any tab is added.
    PageControl1 = NewTabs("PageControl1");
    BuildDomusterraTab();
    BuildTransactionsTab();
    BuildContractsTab();
    BuildSearchTab();
    // The addTab order, not the build order, decides the visible order: Contracts is built before
    // Search but Transactions comes before Contracts on screen.
    PageControl1->addTab(TabSheet1, TabImageList->Icon(QZPictures::TabHouse), "Domusterra");
    PageControl1->addTab(TabSheet3, TabImageList->Icon(QZPictures::TabExchange), "Transactions");
    PageControl1->addTab(TabSheet2, TabImageList->Icon(QZPictures::TabDocument), "Contracts");
    PageControl1->addTab(TabSheet4, TabImageList->Icon(QZPictures::TabSearch), "Search");
    setCentralWidget(PageControl1);

    // BuildMainMenu must precede ApplyLoginState, which switches MMDomusterra and MMTransactions;
    // BuildTray uses PMTrayPopupMenu, and WireWindow connects the tray icon and the menu entries,
    // so both follow.
    BuildMainMenu();
    BuildTray();
    WireWindow();
    // Nobody is logged in yet: the program's title and no commands.
    ApplyLoginState();

    // Client area 772 x 526 under the menu; never smaller than the frame of 780 x 560 allows,
    // nor than the pages need in the desktop's font.
    setMinimumSize(WindowFit::Fitted(*this, {772, 526}));
    // The first size uses the screen, three quarters of its free area, so that the trees show
    // their names whole beside the pages.
    QSize first(772, 526 + MainMenu1->sizeHint().height());
    // expandedTo takes the larger value in each dimension. Example: a free area of 1920 x 1040
    // gives 1440 x 780, which wins both ways; on an 800 x 600 screen, 600 x 450 leaves the width
    // at 772 and the height at 526 plus the menu bar.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        first = first.expandedTo(screen->availableGeometry().size() * 3 / 4);
    // Sizing comes before centring, so the window is placed with the first size it will have.
    WindowFit::StartSize(*this, first);
    WindowFit::Centre(*this);
}

// The unique_ptr members (the query, the data view and both report projects) are destroyed here,
// before the QObject base deletes its children; so ADOQuery1 goes before ADOConnection1, the child
// it was made from.
TMainForm::~TMainForm() = default;

void TMainForm::BuildComponents()
{
    // Three separate image lists: tab icons, tree icons and menu and button icons, each looked up
    // by its own picture names.
    TabImageList = new QZImageList("TabImageList", QZPictures::Tabs(), this);
    MainTreeImageList = new QZImageList("MainTreeImageList", QZPictures::Tree(), this);
    PopupMenuImageList = new QZImageList("PopupMenuImageList", QZPictures::Menus(), this);

    // The first filter, All, joins the patterns of the single filters that follow it; OpenDialog1
    // follows the same pattern for documents.
    OpenPictureDialog1 = new QZOpenDialog("OpenPictureDialog1", "Add Product Images",
                                          {{"All", {"*.gif", "*.jpg", "*.bmp"}},
                                           {"GIF Image", {"*.gif"}},
                                           {"JPEG Image File", {"*.jpg"}},
                                           {"Bitmaps", {"*.bmp"}}},
                                          this);
    OpenDialog1 = new QZOpenDialog("OpenDialog1", "Add New Contracts",
                                   {{"All Documents", {"*.docx", "*.docm", "*.doc", "*.dotx", "*.dotm", "*.dot", "*.mht",
                                                       "*.mhtml", "*.html", "*.htm", "*.rtf", "*.txt"}},
                                    {"Word Document", {"*.docx"}},
                                    {"Work Macro-Enabled Document", {"*.docm"}},
                                    {"Word 97-2003 Document", {"*.doc"}},
                                    {"Word Template", {"*.dotx"}},
                                    {"Work Macro-Enabled Template", {"*.dotm"}},
                                    {"Word 97-2003 Template", {"*.dot"}},
                                    {"Single File Web Page", {"*.mht", "*.mhtml"}},
                                    {"Web Page", {"*.html", "*.htm"}},
                                    {"Rich Text Format", {"*.rtf"}},
                                    {"Plain Text", {"*.txt"}}},
                                   this);
    dcBrowseDialog1 = new QZBrowseDialog("dcBrowseDialog1", "Select folder", this);

    // The connection is made without a parent and then given the window as parent, so the window
    // deletes it; LoginPrompt is set off before anything opens it.
    ADOConnection1 = new TADOConnection;
    ADOConnection1->setParent(this);
    ADOConnection1->setObjectName("ADOConnection1");
    ADOConnection1->LoginPrompt = false;
    // The query is held by unique_ptr, not by the parent chain, and is built on ADOConnection1,
    // which must outlive it.
    ADOQuery1 = std::make_unique<TADOQuery>(ADOConnection1);
    RvDataSetConnection1 = std::make_unique<ReportDataView>();
    // The data view gets a raw pointer to the query, and both report projects get the same data
    // view, so both report through the one ADOQuery1.
    RvDataSetConnection1->DataSet = ADOQuery1.get();
    RvSystemDomusterra = NewReportEngine("RvSystemDomusterra", this);
    RvSystemTransactions = NewReportEngine("RvSystemTransactions", this);
    RvProjectDomusterra = std::make_unique<ReportProject>();
    RvProjectDomusterra->Engine = RvSystemDomusterra;
    RvProjectDomusterra->DataView = RvDataSetConnection1.get();
    RvProjectTransactions = std::make_unique<ReportProject>();
    RvProjectTransactions->Engine = RvSystemTransactions;
    RvProjectTransactions->DataView = RvDataSetConnection1.get();
}

void TMainForm::BuildDomusterraTab()
{
    TabSheet1 = NewPage("TabSheet1");
    // The tree's popup is attached right away; PMTV1PopupMenu already exists because
    // BuildPopupMenus runs before this builder.
    TreeView1 = new QZTreeView("TreeView1", true);
    TreeView1->setIconSize(QSize(16, 16));
    AttachPopup(TreeView1, PMTV1PopupMenu);

    PageControl2 = NewTabs("PageControl2");
    BuildAgentsPage();
    BuildCategoriesPage();
    BuildProductsPage();
    BuildContactsPage();
    PageControl2->addTab(TabSheet6, TabImageList->Icon(QZPictures::TabAgent), "Agents");
    PageControl2->addTab(TabSheet7, TabImageList->Icon(QZPictures::TabFolder), "Categories");
    PageControl2->addTab(TabSheet8, TabImageList->Icon(QZPictures::TabProduct), "Products");
    PageControl2->addTab(TabSheet14, TabImageList->Icon(QZPictures::TabContacts), "Contacts");

    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(4, 4, 4, 4);
    // TreeView1 is passed 200 as its least width, the same as the 200 it is drawn at; TreeView2
    // gets only 50.
    layout->addWidget(TreeBesidePages(TreeView1, 200, PageControl2));
    TabSheet1->setLayout(layout);
}

void TMainForm::BuildAgentsPage()
{
    TabSheet6 = NewPage("TabSheet6");
    Edit2 = NewEdit("Edit2", 64);
    Edit3 = NewPassword("Edit3");
    Edit4 = NewPassword("Edit4");
    BitBtn7 = NewButton("BitBtn7", "Change Password", PopupMenuImageList->Icon(QZPictures::MenuEdit));
    Label5 = NewNamedLabel("Label5", "Use \"Change Password\" to update the password", false);
    Label5->setWordWrap(true);
    Edit5 = NewEdit("Edit5", 64);
    Edit6 = NewEdit("Edit6", 64);
    Edit7 = NewEdit("Edit7", 64);
    // The picker starts on today's date. Its least width is taken once from the size hint here, so
    // the long month names of the dd MMMM yyyy format are not cut.
    DateTimePicker1 = new QDateEdit(QDate::currentDate());
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setDisplayFormat("dd MMMM yyyy");
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setMinimumWidth(DateTimePicker1->sizeHint().width());
    // Starts on Male, index 0; the combo is not editable, so only these two values can be chosen.
    ComboBox1 = NewCombo("ComboBox1", {"Male", "Female"}, 0);
    Edit8 = NewEdit("Edit8", 256);
    Edit9 = NewEdit("Edit9", 128);
    MaskEdit1 = new QZPhoneEdit("MaskEdit1", "TMainForm::");
    MaskEdit2 = new QZPhoneEdit("MaskEdit2", "TMainForm::");
    MaskEdit3 = new QZPhoneEdit("MaskEdit3", "TMainForm::");
    Edit10 = NewEdit("Edit10", 64);
    // Edit11, under the caption Seria, takes at most 4 characters; the other name fields take 64,
    // Address 256 and E-Mail 128.
    Edit11 = NewEdit("Edit11", 4);
    Edit12 = NewEdit("Edit12", 64);
    Edit13 = NewEdit("Edit13", 64);
    CheckBox1 = NewCheck("CheckBox1", "Administrator");
    Memo1 = NewMemo("Memo1");
    BitBtn8 = NewButton("BitBtn8", "Deactivate", PopupMenuImageList->Icon(QZPictures::MenuDeactivate));
    BitBtn9 = NewButton("BitBtn9", "Add", PopupMenuImageList->Icon(QZPictures::MenuAdd));
    BitBtn10 = NewButton("BitBtn10", "Update", PopupMenuImageList->Icon(QZPictures::MenuSave));

    // Four columns, each label above its field.
    auto *fields = new QGridLayout;
    // Little space between a label and its field; the 6 pixel rows that place adds make the larger
    // gaps between blocks.
    fields->setVerticalSpacing(2);
    // Each call uses three grid rows: the caption at row, the field at row + 1 and a 6 pixel gap
    // at row + 2. The first block also has Label5 in its gap row and one more gap at 3, which is
    // why the blocks start at rows 0, 4, 7, 10 and 13.
    const auto place = [fields](int row, int column, const QString &title, QWidget *field, int span = 1) {
        // A caption on one line: its column widens to it, and the window with it.
        if (!title.isEmpty())
            fields->addWidget(NewLabel(title, field), row, column, 1, span);
        // An empty title skips the caption but keeps the field on row + 1, so BitBtn7 and
        // CheckBox1 line up with the fields beside them.
        fields->addWidget(field, row + 1, column, 1, span);
        fields->setRowMinimumHeight(row + 2, 6);
    };
    place(0, 0, "User Name*", Edit2);
    place(0, 1, "Password", Edit3);
    place(0, 2, "Retype Password", Edit4);
    place(0, 3, QString(), BitBtn7);
    // The hint spans columns 1 to 3, under Password, Retype Password and the Change Password
    // button.
    fields->addWidget(Label5, 2, 1, 1, 3);
    fields->setRowMinimumHeight(3, 6);
    place(4, 0, "First Name", Edit5);
    place(4, 1, "Middle Name", Edit6);
    place(4, 2, "Last Name", Edit7);
    place(4, 3, "Born Date", DateTimePicker1);
    place(7, 0, "Sex", ComboBox1);
    // Address spans columns 1 and 2, so E-Mail takes column 3 and the row still has four columns.
    place(7, 1, "Address", Edit8, 2);
    place(7, 3, "E-Mail", Edit9);
    place(10, 0, "Home Phone", MaskEdit1);
    place(10, 1, "Office Phone", MaskEdit2);
    place(10, 2, "Mobile Phone", MaskEdit3);
    place(10, 3, QString(), CheckBox1);
    place(13, 0, "CNP(Personal Numerical Code)", Edit10);
    place(13, 1, "Seria", Edit11);
    place(13, 2, "Number", Edit12);
    place(13, 3, "Social Security Number", Edit13);
    // Equal stretch makes the four columns share the spare width evenly.
    for (int column = 0; column < 4; ++column)
        fields->setColumnStretch(column, 1);

    auto *layout = new QVBoxLayout;
    layout->addLayout(fields);
    layout->addLayout(Titled("Details", Memo1), 1);
    layout->addWidget(QZDialogKit::RequiredNote(requiredNote));
    // Deactivate stands alone on the left, away from Add and Update on the right.
    layout->addLayout(ButtonRow({BitBtn8}, {BitBtn9, BitBtn10}));
    TabSheet6->setLayout(layout);
}

void TMainForm::BuildCategoriesPage()
{
    TabSheet7 = NewPage("TabSheet7");
    Edit14 = NewEdit("Edit14", 64);
    Memo2 = NewMemo("Memo2");
    BitBtn11 = NewButton("BitBtn11", "Deactivate", PopupMenuImageList->Icon(QZPictures::MenuDeactivate));
    BitBtn12 = NewButton("BitBtn12", "Add", PopupMenuImageList->Icon(QZPictures::MenuAdd));
    BitBtn13 = NewButton("BitBtn13", "Update", PopupMenuImageList->Icon(QZPictures::MenuSave));

    // Unlike Titled, the form layout puts the caption at the left of the field.
    auto *name = new QFormLayout;
    name->addRow(NewLabel("Category Name*", Edit14), Edit14);

    auto *layout = new QVBoxLayout;
    layout->addLayout(name);
    layout->addLayout(Titled("Details", Memo2), 1);
    layout->addWidget(QZDialogKit::RequiredNote(requiredNote));
    layout->addLayout(ButtonRow({BitBtn11}, {BitBtn12, BitBtn13}));
    TabSheet7->setLayout(layout);
}

void TMainForm::BuildProductsPage()
{
    TabSheet8 = NewPage("TabSheet8");
    Edit15 = NewEdit("Edit15", 64);
    CheckBox2 = NewCheck("CheckBox2", "Public Product");
    // A new product starts as public.
    CheckBox2->setChecked(true);
    RadioGroup1 = new QZRadioGroup("RadioGroup1", " Assigned To: ", {"Sellers", "Buyers", "Offer for Rent", "Ask to Rent"}, 4);
    // Sellers, the first choice, is selected from the start.
    RadioGroup1->SetItemIndex(0);
    BitBtn17 = NewButton("BitBtn17", "Add Image", PopupMenuImageList->Icon(QZPictures::MenuImages));
    BitBtn18 = NewButton("BitBtn18", "Product Details", PopupMenuImageList->Icon(QZPictures::MenuDetails));
    BitBtn19 = NewButton("BitBtn19", "Owner Details", PopupMenuImageList->Icon(QZPictures::MenuContacts));
    ListView1 = new QZListView("ListView1", {{"Images", 150}}, true);
    // The list is fixed at 175 wide around its single 150 wide column, and Image1 takes the rest
    // of the row.
    ListView1->setFixedWidth(175);
    AttachPopup(ListView1, PMLV1PopupMenu);
    Image1 = new QZImage("Image1");
    Image1->setFrameShape(QFrame::StyledPanel);
    AttachPopup(Image1, PMImage1PopupMenu);
    BitBtn14 = NewButton("BitBtn14", "Deactivate", PopupMenuImageList->Icon(QZPictures::MenuDeactivate));
    BitBtn15 = NewButton("BitBtn15", "Add", PopupMenuImageList->Icon(QZPictures::MenuAdd));
    BitBtn16 = NewButton("BitBtn16", "Update", PopupMenuImageList->Icon(QZPictures::MenuSave));

    auto *name = new QHBoxLayout;
    name->addWidget(NewLabel("Product Name*", Edit15));
    name->addWidget(Edit15, 1);
    name->addSpacing(12);
    name->addWidget(CheckBox2);

    auto *pictures = new QHBoxLayout;
    pictures->addWidget(ListView1);
    pictures->addWidget(Image1, 1);

    auto *layout = new QVBoxLayout;
    layout->addLayout(name);
    layout->addWidget(RadioGroup1);
    layout->addLayout(ButtonRow({BitBtn17, BitBtn18, BitBtn19}, {}));
    layout->addLayout(pictures, 1);
    layout->addWidget(QZDialogKit::RequiredNote(requiredNote));
    layout->addLayout(ButtonRow({BitBtn14}, {BitBtn15, BitBtn16}));
    TabSheet8->setLayout(layout);
}

void TMainForm::BuildContactsPage()
{
    TabSheet14 = NewPage("TabSheet14");
    Edit19 = NewEdit("Edit19");
    // Built with no items, so the combo starts empty with no current index.
    ComboBox7 = NewCombo("ComboBox7");
    BitBtn56 = NewButton("BitBtn56", "Search", PopupMenuImageList->Icon(QZPictures::MenuDetails));
    // Id at 30 wide, then 20 captions at 80 each: 21 columns, 30 + 20 * 80 = 1630 pixels in all.
    QList<QZColumn> columns = {{"Id", 30}};
    for (const char *caption : {"First Name", "Middle Name", "Last Name", "Country", "State", "City", "District",
                                "Street Name", "Street Number", "Block Number", "Apartment Number", "Address Details",
                                "CNP(Personal Numerical Code)", "Seria", "Seria Number", "Social Security Number",
                                "Home Phone", "Office Phone", "Mobile Phone", "E-Mail"})
        columns << QZColumn{caption, 80};
    ListView11 = new QZListView("ListView11", columns, true);
    AttachPopup(ListView11, PMLV11PopupMenu);
    BitBtn57 = NewButton("BitBtn57", "Deactivate", PopupMenuImageList->Icon(QZPictures::MenuDeactivate));
    BitBtn58 = NewButton("BitBtn58", "Add", PopupMenuImageList->Icon(QZPictures::MenuAdd));
    BitBtn59 = NewButton("BitBtn59", "Edit", PopupMenuImageList->Icon(QZPictures::MenuEdit));

    auto *search = new QHBoxLayout;
    search->addWidget(NewLabel("Search:", Edit19));
    search->addWidget(Edit19, 1);
    search->addWidget(ComboBox7);
    search->addWidget(BitBtn56);

    auto *layout = new QVBoxLayout;
    layout->addLayout(search);
    layout->addWidget(ListView11, 1);
    layout->addLayout(ButtonRow({BitBtn57}, {BitBtn58, BitBtn59}));
    TabSheet14->setLayout(layout);
}

void TMainForm::BuildTransactionsTab()
{
    TabSheet3 = NewPage("TabSheet3");
    // The second argument differs from TreeView1's true.
    TreeView2 = new QZTreeView("TreeView2", false);
    TreeView2->setIconSize(QSize(16, 16));
    AttachPopup(TreeView2, PMTV2PopupMenu);

    PageControl3 = NewTabs("PageControl3");
    BuildTransactionPage();
    BuildTransactionDetailsPage();
    BuildFinalizedTransactionsPage();
    BuildPossibleOffersPage();
    BuildCalculatorPage();
    PageControl3->addTab(TabSheet9, TabImageList->Icon(QZPictures::TabExchange), "Transaction");
    PageControl3->addTab(TabSheet12, TabImageList->Icon(QZPictures::TabDetails), "Transaction Details");
    PageControl3->addTab(TabSheet13, TabImageList->Icon(QZPictures::TabFinalized), "Finalized Transactions");
    PageControl3->addTab(TabSheet10, TabImageList->Icon(QZPictures::TabOffers), "Possible Offers");
    PageControl3->addTab(TabSheet11, TabImageList->Icon(QZPictures::TabCalculator), "Calculator");

    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(TreeBesidePages(TreeView2, 50, PageControl3));
    TabSheet3->setLayout(layout);
}

void TMainForm::BuildTransactionPage()
{
    TabSheet9 = NewPage("TabSheet9");
    ListView2 = new QZListView("ListView2", {{"Name", 100}, {"Value", 140}}, false);
    AttachPopup(ListView2, PMLV2PopupMenu);
    ListView3 = new QZListView("ListView3", {{"Name", 100}, {"Value", 140}}, false);
    AttachPopup(ListView3, PMLV3PopupMenu);
    BitBtn20 = NewButton("BitBtn20", "Abort", PopupMenuImageList->Icon(QZPictures::MenuDelete));
    BitBtn21 = NewButton("BitBtn21", "Finalize", PopupMenuImageList->Icon(QZPictures::MenuSelectAll));
    BitBtn22 = NewButton("BitBtn22", "Open", PopupMenuImageList->Icon(QZPictures::MenuAdd));

    // The layout is created on the box, so the box owns it, and adding the list makes the box its
    // parent.
    auto group = [](const QString &title, QWidget *list) {
        auto *box = new QGroupBox(title);
        auto *inside = new QVBoxLayout(box);
        inside->addWidget(list);
        return box;
    };
    QGroupBox *main = group(" Main Product \"Seller\" or \"Offer for Rent\" ", ListView2);
    QGroupBox *second = group(" Second Product \"Buyer\" or \"Ask to Rent\" ", ListView3);
    auto *halves = new QSplitter(Qt::Horizontal);
    // At least 100 wide, and wide enough for its title.
    main->setMinimumWidth(qMax(100, main->minimumSizeHint().width()));
    halves->addWidget(main);
    halves->addWidget(second);
    // Neither half can be dragged down to nothing, so the main half keeps the least width set
    // above.
    halves->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout;
    layout->addWidget(halves, 1);
    layout->addLayout(ButtonRow({BitBtn20}, {BitBtn21, BitBtn22}));
    TabSheet9->setLayout(layout);
}

void TMainForm::BuildTransactionDetailsPage()
{
    TabSheet12 = NewPage("TabSheet12");
    // Bold at 10 points, the same as Label32's heading on the Possible Offers page.
    Label27 = NewNamedLabel("Label27", "Transaction Opened on Date:", true, 10);
    BitBtn23 = NewButton("BitBtn23", "Assign", PopupMenuImageList->Icon(QZPictures::MenuAdd));
    BitBtn24 = NewButton("BitBtn24", "Delete", PopupMenuImageList->Icon(QZPictures::MenuDelete));
    ListView4 = new QZListView("ListView4", {{"Contracts", 240}}, true);
    AttachPopup(ListView4, PMLV4PopupMenu);
    Memo3 = NewMemo("Memo3");
    Label31 = NewNamedLabel("Label31", "Product Price: 0", true);
    // Label31 is bold from NewNamedLabel and then underlined as well, using a copy of its font.
    QFont underlined = Label31->font();
    underlined.setUnderline(true);
    Label31->setFont(underlined);
    ComboBox2 = NewCombo("ComboBox2");
    BitBtn25 = NewButton("BitBtn25", "Edit Taxes", PopupMenuImageList->Icon(QZPictures::MenuTaxes));
    BitBtn26 = NewButton("BitBtn26", "Delete", PopupMenuImageList->Icon(QZPictures::MenuDelete));
    BitBtn27 = NewButton("BitBtn27", "Add", PopupMenuImageList->Icon(QZPictures::MenuAdd));
    ListView5 = new QZListView("ListView5",
                               {{"Id", 50}, {"Name", 275}, {"Fixed Value", 100},
                                {"Percent Value(From main product price)", 100}},
                               true);
    AttachPopup(ListView5, PMLV5PopupMenu);
    // Starts at zero taxes and zero total.
    Label35 = NewNamedLabel("Label35", "Total Taxes: 0; Total: 0", true);
    Label35->setToolTip("Total = Total Taxes + Product Price");
    BitBtn28 = NewButton("BitBtn28", "Save", PopupMenuImageList->Icon(QZPictures::MenuSave));

    auto *contracts = new QVBoxLayout;
    contracts->addLayout(ButtonRow({BitBtn23, BitBtn24}, {}));
    contracts->addWidget(ListView4, 1);
    auto *upper = new QHBoxLayout;
    upper->addLayout(contracts, 1);
    upper->addLayout(Titled("Details", Memo3), 1);

    auto *tax = new QHBoxLayout;
    // Enter in ComboBox2 is routed to BitBtn27, the Add button, in WireWindow.
    tax->addWidget(NewLabel("Add Taxe", ComboBox2));
    tax->addWidget(ComboBox2, 1);
    // ButtonRow takes any widget, so the totals label sits at the left and Save at the right.
    auto *totals = ButtonRow({Label35}, {BitBtn28});

    auto *layout = new QVBoxLayout;
    layout->addWidget(Label27);
    layout->addLayout(upper, 1);
    layout->addWidget(Label31);
    layout->addLayout(tax);
    layout->addLayout(ButtonRow({BitBtn25}, {BitBtn26, BitBtn27}));
    // ListView5 gets Delete routed to BitBtn26 in WireWindow.
    layout->addWidget(ListView5, 1);
    layout->addLayout(totals);
    TabSheet12->setLayout(layout);
}

void TMainForm::BuildFinalizedTransactionsPage()
{
    TabSheet13 = NewPage("TabSheet13");
    ListView9 = new QZListView("ListView9",
                               {{"Id", 50}, {"Main Product", 100}, {"Second Product", 100}, {"Transaction", 90},
                                {"Agent", 100}, {"Finalize Date (yyyy-mm-dd)", 90}},
                               true);
    AttachPopup(ListView9, PMLV9PopupMenu);
    BitBtn52 = NewButton("BitBtn52", "Deactivate", PopupMenuImageList->Icon(QZPictures::MenuDeactivate));
    BitBtn53 = NewButton("BitBtn53", "Details", PopupMenuImageList->Icon(QZPictures::MenuDetails));

    auto *layout = new QVBoxLayout;
    layout->addWidget(ListView9, 1);
    layout->addLayout(ButtonRow({BitBtn52}, {BitBtn53}));
    TabSheet13->setLayout(layout);
}

void TMainForm::BuildPossibleOffersPage()
{
    TabSheet10 = NewPage("TabSheet10");
    Label32 = NewNamedLabel("Label32", "Find a Match", true, 10);
    Edit16 = NewEdit("Edit16");
    // Starts on the third item, the +/- choice. Its floor of 4 characters replaces NewCombo's 10,
    // so it stays narrow between the two edits.
    ComboBox3 = NewCombo("ComboBox3", {" +", "  - ", " +/-"}, 2);
    ComboBox3->setMinimumContentsLength(4);
    Edit17 = NewEdit("Edit17");
    ComboBox4 = NewCombo("ComboBox4", {"Fix Value", "Percent (%) Value"}, 0);
    RadioGroup2 = new QZRadioGroup("RadioGroup2", " Price Search Options ",
                                   {"Search By Product Price", "Search By Custom Price", "Do Not Search By Price"}, 3);
    // Starts on the third choice, Do Not Search By Price.
    RadioGroup2->SetItemIndex(2);
    const QStringList fields = {"Country", "State", "City", "District", "Street Name", "Street Number",
                                "Block Number", "Apartment Number", "Apartment Level", "Total Surface",
                                "Level Surface", "Surface Unit", "Levels Number", "Sublevels Number",
                                "Rooms Number", "Bathrooms Number"};
    // Pointers to the member fields, so the loop below fills each member; the array and the fields
    // list must stay the same length and order, since the loop counts fields but indexes boxes.
    QCheckBox **const boxes[] = {&CheckBox3, &CheckBox4, &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8,
                                 &CheckBox9, &CheckBox10, &CheckBox11, &CheckBox12, &CheckBox13, &CheckBox14,
                                 &CheckBox15, &CheckBox16, &CheckBox17, &CheckBox18};
    auto *matches = new QGridLayout;
    // i + 3 gives the names CheckBox3 to CheckBox18, and i / 4, i % 4 lays out 4 rows of 4.
    // Example: i = 9, Total Surface, is CheckBox12 at row 2, column 1.
    for (int i = 0; i < fields.size(); ++i) {
        *boxes[i] = NewCheck(QString("CheckBox%1").arg(i + 3), fields.at(i));
        matches->addWidget(*boxes[i], i / 4, i % 4);
    }
    BitBtn29 = NewButton("BitBtn29", "Check All");
    BitBtn30 = NewButton("BitBtn30", "Uncheck All");
    BitBtn31 = NewButton("BitBtn31", "Reset", PopupMenuImageList->Icon(QZPictures::MenuRefresh));
    BitBtn32 = NewButton("BitBtn32", "Find", PopupMenuImageList->Icon(QZPictures::MenuDetails));
    // No popup is attached to this list.
    ListView6 = new QZListView("ListView6",
                               {{"Id", 30}, {"Product Name", 200}, {"Public", 40}, {"Type", 90}, {"Categoy", 85},
                                {"Agent", 85}},
                               false);

    auto *price = new QHBoxLayout;
    price->addWidget(NewLabel("Price", Edit16));
    price->addWidget(Edit16, 1);
    price->addSpacing(8);
    price->addWidget(NewLabel("With Approximation", ComboBox3));
    price->addWidget(ComboBox3);
    price->addWidget(Edit17, 1);
    price->addWidget(ComboBox4);

    auto *layout = new QVBoxLayout;
    layout->addWidget(Label32);
    layout->addLayout(price);
    layout->addWidget(RadioGroup2);
    layout->addLayout(matches);
    layout->addLayout(ButtonRow({BitBtn29, BitBtn30, BitBtn31}, {BitBtn32}));
    layout->addWidget(ListView6, 1);
    TabSheet10->setLayout(layout);
}

void TMainForm::BuildCalculatorPage()
{
    TabSheet11 = NewPage("TabSheet11");
    BitBtn40 = NewButton("BitBtn40", "Double Declining Balance");
    BitBtn41 = NewButton("BitBtn41", "Straight Line Depreciation");
    BitBtn42 = NewButton("BitBtn42", "Sum of the Year or Month Digits Depreciation");
    BitBtn43 = NewButton("BitBtn43", "The Future Value of an Investment");
    BitBtn44 = NewButton("BitBtn44", "The Number of Periods of an Investment");
    BitBtn45 = NewButton("BitBtn45", "Making an Investment or Paying a Loan");
    BitBtn46 = NewButton("BitBtn46", "The Amount Paid as Principal");
    BitBtn47 = NewButton("BitBtn47", "The Present Value of an Investment");
    BitBtn48 = NewButton("BitBtn48", "The Amount Paid as Interest");
    BitBtn49 = NewButton("BitBtn49", "The Interest Rate");
    // Hidden before it joins a layout, so it stays hidden when the page is shown and takes no
    // room; MMTheInterestRate is hidden in the menu as well.
    BitBtn49->setVisible(false);
    BitBtn50 = NewButton("BitBtn50", "The Internal Rate of Return");
    BitBtn51 = NewButton("BitBtn51", "The Net Present Value");
    BitBtn33 = NewButton("BitBtn33", "Compute", PopupMenuImageList->Icon(QZPictures::MenuCalculator));
    ListView7 = new QZListView("ListView7", {{"Id", 50}, {"Equation Name", 470}}, true);
    AttachPopup(ListView7, PMLV7PopupMenu);
    BitBtn34 = NewButton("BitBtn34", "Delete", PopupMenuImageList->Icon(QZPictures::MenuDelete));
    BitBtn35 = NewButton("BitBtn35", "Edit", PopupMenuImageList->Icon(QZPictures::MenuEdit));
    BitBtn36 = NewButton("BitBtn36", "Add", PopupMenuImageList->Icon(QZPictures::MenuAdd));

    auto *business = new QGroupBox(" Business Functions ");
    auto *businessButtons = new QVBoxLayout(business);
    for (QPushButton *button : {BitBtn40, BitBtn41, BitBtn42})
        businessButtons->addWidget(button);
    // The stretch keeps the three business buttons at the top of their box, level with the first
    // three of the nine finance buttons beside them.
    businessButtons->addStretch(1);

    auto *finance = new QGroupBox(" Finance Functions ");
    auto *financeButtons = new QVBoxLayout(finance);
    for (QPushButton *button : {BitBtn43, BitBtn44, BitBtn45, BitBtn46, BitBtn47, BitBtn48, BitBtn49, BitBtn50, BitBtn51})
        financeButtons->addWidget(button);

    auto *functions = new QHBoxLayout;
    functions->addWidget(business, 1);
    functions->addWidget(finance, 1);

    auto *equations = new QHBoxLayout;
    equations->addWidget(NewLabel("Equation List", ListView7));
    // Compute sits right after the list's caption rather than in the bottom row.
    equations->addWidget(BitBtn33);
    equations->addStretch(1);

    auto *layout = new QVBoxLayout;
    layout->addLayout(functions);
    layout->addLayout(equations);
    layout->addWidget(ListView7, 1);
    layout->addLayout(ButtonRow({BitBtn34}, {BitBtn35, BitBtn36}));
    TabSheet11->setLayout(layout);
}

void TMainForm::BuildContractsTab()
{
    TabSheet2 = NewPage("TabSheet2");
    ListView8 = new QZListView("ListView8", {{"Id", 50}, {"Contracts", 680}}, true);
    AttachPopup(ListView8, PMLV8PopupMenu);
    BitBtn37 = NewButton("BitBtn37", "Delete", PopupMenuImageList->Icon(QZPictures::MenuDelete));
    BitBtn38 = NewButton("BitBtn38", "Save", PopupMenuImageList->Icon(QZPictures::MenuSave));
    BitBtn39 = NewButton("BitBtn39", "Add", PopupMenuImageList->Icon(QZPictures::MenuAdd));
    BitBtn54 = NewButton("BitBtn54", "Edit", PopupMenuImageList->Icon(QZPictures::MenuEdit));
    // Hidden like BitBtn49, so the right group shows Save and Add only.
    BitBtn54->setVisible(false);

    auto *layout = new QVBoxLayout;
    layout->addWidget(ListView8, 1);
    layout->addLayout(ButtonRow({BitBtn37}, {BitBtn54, BitBtn38, BitBtn39}));
    TabSheet2->setLayout(layout);
}

void TMainForm::BuildSearchTab()
{
    TabSheet4 = NewPage("TabSheet4");
    Edit18 = NewEdit("Edit18");
    ComboBox5 = NewCombo("ComboBox5");
    ComboBox6 = NewCombo("ComboBox6");
    BitBtn55 = NewButton("BitBtn55", "Search", PopupMenuImageList->Icon(QZPictures::MenuDetails));
    // Only an Id column is set up here.
    ListView10 = new QZListView("ListView10", {{"Id", 50}}, false);
    AttachPopup(ListView10, PMLV10PopupMenu);

    auto *search = new QHBoxLayout;
    search->addWidget(NewLabel("Search:", Edit18));
    search->addWidget(Edit18, 1);
    search->addWidget(ComboBox5);
    search->addWidget(ComboBox6);
    search->addWidget(BitBtn55);

    auto *layout = new QVBoxLayout;
    layout->addLayout(search);
    layout->addWidget(ListView10, 1);
    TabSheet4->setLayout(layout);
}

void TMainForm::BuildMainMenu()
{
    using namespace QZPictures;
    const QZImageList *pictures = PopupMenuImageList;
    // QMainWindow::menuBar creates the bar on its first call and places it above the central
    // widget.
    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");

    // File and Tools stay enabled whatever the login state; ApplyLoginState switches only
    // Domusterra and Transactions.
    MMFile = MainMenu1->addMenu("File");
    MMFile->setObjectName("MMFile");
    MMMinimizeToTray = Entry(MMFile, "MMMinimizeToTray", "Minimize to Tray", pictures->Icon(MenuTray));
    MMFile->addSeparator();
    MMExit = Entry(MMFile, "MMExit", "Exit", pictures->Icon(MenuExit));

    MMDomusterra = MainMenu1->addMenu("Domusterra");
    MMDomusterra->setObjectName("MMDomusterra");
    MMAgents = Entry(MMDomusterra, "MMAgents", "Agents", pictures->Icon(MenuAgents));
    MMCategoriesandProducts = Entry(MMDomusterra, "MMCategoriesandProducts", "Categories and Products",
                                    pictures->Icon(MenuCategories));
    MMAssignProductstoAgents = Entry(MMDomusterra, "MMAssignProductstoAgents", "Assign Products to Agents",
                                     pictures->Icon(MenuAssign));
    MMAssignProductstoCategories = Entry(MMDomusterra, "MMAssignProductstoCategories",
                                         "Assign Products to Categories", pictures->Icon(MenuAssign));
    MMDeactivatedContacts = Entry(MMDomusterra, "MMDeactivatedContacts", "Deactivated Contacts",
                                  pictures->Icon(MenuContacts));
    MMDomusterraPrintReports = Submenu(MMDomusterra, "MMDomusterraPrintReports", "Print Reports", pictures->Icon(MenuPrint));
    MMRptAgents = Submenu(MMDomusterraPrintReports, "MMRptAgents", "Agents");
    MMRptAgSmallReport = Entry(MMRptAgents, "MMRptAgSmallReport", "Small Report");
    MMRptAgAllDetails = Entry(MMRptAgents, "MMRptAgAllDetails", "All Details");
    MMRptCategories = Submenu(MMDomusterraPrintReports, "MMRptCategories", "Categories");
    MMRptCatSmallReport = Entry(MMRptCategories, "MMRptCatSmallReport", "Small Report");
    MMRptCatAllDetails = Entry(MMRptCategories, "MMRptCatAllDetails", "All Details");

    MMTransactions = MainMenu1->addMenu("Transactions");
    MMTransactions->setObjectName("MMTransactions");
    MMDeactivatedTransactions = Entry(MMTransactions, "MMDeactivatedTransactions",
                                      "Deactivated Finalized Transactions", pictures->Icon(MenuDeactivate));
    MMExecutedTransactions = Entry(MMTransactions, "MMExecutedTransactions", "Sub Agents Finalized Transactions",
                                   pictures->Icon(MenuAgents));
    MMEditTaxes = Entry(MMTransactions, "MMEditTaxes", "Edit Taxes", pictures->Icon(MenuTaxes));
    MMCalculator = Submenu(MMTransactions, "MMCalculator", "Calculator", pictures->Icon(MenuCalculator));
    MMAddCustomEquation = Entry(MMCalculator, "MMAddCustomEquation", "Add Custom Equation", pictures->Icon(MenuEquation));
    MMBusinessFunctions = Submenu(MMCalculator, "MMBusinessFunctions", "Business Functions");
    MMDoubleDecliningBalance = Entry(MMBusinessFunctions, "MMDoubleDecliningBalance", "Double Declining Balance");
    MMStraightLineDepreciation = Entry(MMBusinessFunctions, "MMStraightLineDepreciation", "Straight Line Depreciation");
    MMSumOfTheYearOrMonthDigitsDepreciation = Entry(MMBusinessFunctions, "MMSumOfTheYearOrMonthDigitsDepreciation",
                                                    "Sum of the Year or Month Digits Depreciation");
    MMFinanceFunctions = Submenu(MMCalculator, "MMFinanceFunctions", "Finance Functions");
    MMTheFutureValueOfAnInvestment = Entry(MMFinanceFunctions, "MMTheFutureValueOfAnInvestment",
                                           "The Future Value of an Investment");
    MMTheNumberOfPeriodsOfAnInvestment = Entry(MMFinanceFunctions, "MMTheNumberOfPeriodsOfAnInvestment",
                                               "The Number of Periods of an Investment");
    MMMakingAnInvestmentOrPayingALoan = Entry(MMFinanceFunctions, "MMMakingAnInvestmentOrPayingALoan",
                                              "Making an Investment or Paying a Loan");
    MMThePresentValueOfAnInvestment = Entry(MMFinanceFunctions, "MMThePresentValueOfAnInvestment",
                                            "The Present Value of an Investment");
    MMTheAmountPaidAsPrincipal = Entry(MMFinanceFunctions, "MMTheAmountPaidAsPrincipal", "The Amount Paid as Principal");
    MMTheAmountPaidAsInterest = Entry(MMFinanceFunctions, "MMTheAmountPaidAsInterest", "The Amount Paid as Interest");
    MMTheInternalRateOfReturn = Entry(MMFinanceFunctions, "MMTheInternalRateOfReturn", "The Internal Rate of Return");
    MMTheNetPresentValue = Entry(MMFinanceFunctions, "MMTheNetPresentValue", "The Net Present Value");
    // Added last and hidden, matching the hidden BitBtn49 on the Calculator page.
    MMTheInterestRate = HiddenEntry(MMFinanceFunctions, "MMTheInterestRate", "The Interest Rate");
    MMTransactionsPrintReports = Submenu(MMTransactions, "MMTransactionsPrintReports", "Print Reports",
                                         pictures->Icon(MenuPrint));
    MMFinalizedTransactions = Entry(MMTransactionsPrintReports, "MMFinalizedTransactions", "Finalized Transactions");

    MMTools = MainMenu1->addMenu("Tools");
    MMTools->setObjectName("MMTools");
    MMChangeDatabaseIP = Entry(MMTools, "MMChangeDatabaseIP", "Change Database IP", pictures->Icon(MenuServer));
    // The three hidden Tools entries exist as objects but are not drawn, so Tools shows only
    // Change Database IP.
    MMOptions = HiddenEntry(MMTools, "MMOptions", "Options");
    MMUpdate = HiddenEntry(MMTools, "MMUpdate", "Update");
    MMDatabaseIntegrity = HiddenEntry(MMTools, "MMDatabaseIntegrity", "Database Integrity");

    MMHelp = MainMenu1->addMenu("Help");
    MMHelp->setObjectName("MMHelp");
    MMHelpManual = HiddenEntry(MMHelp, "MMHelpManual", "Help (Manual)");
    MMOnlineHelp = Entry(MMHelp, "MMOnlineHelp", "Online Help", pictures->Icon(MenuHelp));
    MMSendMeYourRequest = HiddenEntry(MMHelp, "MMSendMeYourRequest", "Send Me Your Request");
    MMAboutManageDomusterra = Entry(MMHelp, "MMAboutManageDomusterra", "About Redezirivu Domusterra",
                                    pictures->Icon(MenuAbout));
}

void TMainForm::BuildPopupMenus()
{
    using namespace QZPictures;
    const QZImageList *pictures = PopupMenuImageList;

    PMTV1PopupMenu = Popup(this, "PMTV1PopupMenu");
    PMTV1Deactivate = Entry(PMTV1PopupMenu, "PMTV1Deactivate", "Deactivate", pictures->Icon(MenuDeactivate));
    PMTV1Refresh = Entry(PMTV1PopupMenu, "PMTV1Refresh", "Refresh", pictures->Icon(MenuRefresh));
    PMTV1PopupMenu->addSeparator();
    PMTV1PrintDetails = Entry(PMTV1PopupMenu, "PMTV1PrintDetails", "Print Details", pictures->Icon(MenuPrint));

    PMLV1PopupMenu = Popup(this, "PMLV1PopupMenu");
    PMLV1AddImages = Entry(PMLV1PopupMenu, "PMLV1AddImages", "Add Images", pictures->Icon(MenuImages));
    PMLV1SaveImages = Entry(PMLV1PopupMenu, "PMLV1SaveImages", "Save Images", pictures->Icon(MenuSave));
    PMLV1PopupMenu->addSeparator();
    PMLV1DeleteImages = Entry(PMLV1PopupMenu, "PMLV1DeleteImages", "Delete Images", pictures->Icon(MenuDelete));

    PMImage1PopupMenu = Popup(this, "PMImage1PopupMenu");
    PMImage1Clear = Entry(PMImage1PopupMenu, "PMImage1Clear", "Clear", pictures->Icon(MenuDelete));
    PMImage1PreviewinNewWindow = Entry(PMImage1PopupMenu, "PMImage1PreviewinNewWindow", "Preview in New Window",
                                       pictures->Icon(MenuImages));

    PMLV11PopupMenu = Popup(this, "PMLV11PopupMenu");
    PMLV11Add = Entry(PMLV11PopupMenu, "PMLV11Add", "Add", pictures->Icon(MenuAdd));
    PMLV11Edit = Entry(PMLV11PopupMenu, "PMLV11Edit", "Edit", pictures->Icon(MenuEdit));
    PMLV11Refresh = Entry(PMLV11PopupMenu, "PMLV11Refresh", "Refresh", pictures->Icon(MenuRefresh));
    PMLV11PopupMenu->addSeparator();
    PMLV11Deactivate = Entry(PMLV11PopupMenu, "PMLV11Deactivate", "Deactivate", pictures->Icon(MenuDeactivate));

    PMTV2PopupMenu = Popup(this, "PMTV2PopupMenu");
    PMTV2Refresh = Entry(PMTV2PopupMenu, "PMTV2Refresh", "Refresh", pictures->Icon(MenuRefresh));
    PMTV2ProductType = Submenu(PMTV2PopupMenu, "PMTV2ProductType", "Product Type", pictures->Icon(MenuProductType));
    // The four product type entries take their icons by index from the tree image list rather than
    // from the menu image list.
    PMTV2Seller = Entry(PMTV2ProductType, "PMTV2Seller", "Seller", MainTreeImageList->Icon(5));
    PMTV2Buyer = Entry(PMTV2ProductType, "PMTV2Buyer", "Buyer", MainTreeImageList->Icon(6));
    PMTV2OfferForRent = Entry(PMTV2ProductType, "PMTV2OfferForRent", "Offer for Rent", MainTreeImageList->Icon(7));
    PMTV2AskToRent = Entry(PMTV2ProductType, "PMTV2AskToRent", "Ask to Rent", MainTreeImageList->Icon(8));

    // The two product popups of the Transaction page have the same entries.
    const auto productPopup = [&](const QString &prefix, std::initializer_list<QAction **> entries) {
        QMenu *menu = Popup(this, prefix + "PopupMenu");
        // The lambda reads exactly six pointers from the list, in the order Images,
        // ProductDetails, OwnerDetails, PrintProductDetails, PrintAgentDetails, Rename; a shorter
        // list would be read past its end.
        QAction **const *entry = entries.begin();
        *entry[0] = Entry(menu, prefix + "Images", "Images", pictures->Icon(MenuImages));
        *entry[1] = Entry(menu, prefix + "ProductDetails", "Product Details", pictures->Icon(MenuDetails));
        *entry[2] = Entry(menu, prefix + "OwnerDetails", "Owner Details", pictures->Icon(MenuContacts));
        *entry[3] = Entry(menu, prefix + "PrintProductDetails", "Print Product Details", pictures->Icon(MenuPrint));
        *entry[4] = Entry(menu, prefix + "PrintAgentDetails", "Print Agent Details", pictures->Icon(MenuPrint));
        // The separator sets Rename apart from the viewing and printing entries.
        menu->addSeparator();
        *entry[5] = Entry(menu, prefix + "Rename", "Rename", pictures->Icon(MenuEdit));
        return menu;
    };
    PMLV2PopupMenu = productPopup("PMLV2", {&PMLV2Images, &PMLV2ProductDetails, &PMLV2OwnerDetails,
                                            &PMLV2PrintProductDetails, &PMLV2PrintAgentDetails, &PMLV2Rename});
    PMLV3PopupMenu = productPopup("PMLV3", {&PMLV3Images, &PMLV3ProductDetails, &PMLV3OwnerDetails,
                                            &PMLV3PrintProductDetails, &PMLV3PrintAgentDetails, &PMLV3Rename});

    PMLV4PopupMenu = Popup(this, "PMLV4PopupMenu");
    PMLV4Assign = Entry(PMLV4PopupMenu, "PMLV4Assign", "Assign", pictures->Icon(MenuAdd));
    // Edit and Print are hidden, so the menu shows Assign, a separator and Delete.
    PMLV4Edit = HiddenEntry(PMLV4PopupMenu, "PMLV4Edit", "Edit");
    PMLV4Print = HiddenEntry(PMLV4PopupMenu, "PMLV4Print", "Print");
    PMLV4PopupMenu->addSeparator();
    PMLV4Delete = Entry(PMLV4PopupMenu, "PMLV4Delete", "Delete", pictures->Icon(MenuDelete));

    PMLV5PopupMenu = Popup(this, "PMLV5PopupMenu");
    PMLV5Add = Entry(PMLV5PopupMenu, "PMLV5Add", "Add", pictures->Icon(MenuAdd));
    PMLV5EditTaxes = Entry(PMLV5PopupMenu, "PMLV5EditTaxes", "Edit Taxes", pictures->Icon(MenuTaxes));
    PMLV5PopupMenu->addSeparator();
    PMLV5Delete = Entry(PMLV5PopupMenu, "PMLV5Delete", "Delete", pictures->Icon(MenuDelete));

    PMLV9PopupMenu = Popup(this, "PMLV9PopupMenu");
    PMLV9Refresh = Entry(PMLV9PopupMenu, "PMLV9Refresh", "Refresh", pictures->Icon(MenuRefresh));
    PMLV9Details = Entry(PMLV9PopupMenu, "PMLV9Details", "Details", pictures->Icon(MenuDetails));
    PMLV9PopupMenu->addSeparator();
    PMLV9Deactivate = Entry(PMLV9PopupMenu, "PMLV9Deactivate", "Deactivate", pictures->Icon(MenuDeactivate));

    PMLV7PopupMenu = Popup(this, "PMLV7PopupMenu");
    PMLV7Compute = Entry(PMLV7PopupMenu, "PMLV7Compute", "Compute", pictures->Icon(MenuCalculator));
    PMLV7Add = Entry(PMLV7PopupMenu, "PMLV7Add", "Add", pictures->Icon(MenuAdd));
    PMLV7Edit = Entry(PMLV7PopupMenu, "PMLV7Edit", "Edit", pictures->Icon(MenuEdit));
    PMLV7PopupMenu->addSeparator();
    PMLV7Delete = Entry(PMLV7PopupMenu, "PMLV7Delete", "Delete", pictures->Icon(MenuDelete));

    PMLV8PopupMenu = Popup(this, "PMLV8PopupMenu");
    PMLV8SelectAll = Entry(PMLV8PopupMenu, "PMLV8SelectAll", "Select All", pictures->Icon(MenuSelectAll));
    PMLV8DeselectAll = Entry(PMLV8PopupMenu, "PMLV8DeselectAll", "Deselect All");
    PMLV8Refresh = Entry(PMLV8PopupMenu, "PMLV8Refresh", "Refresh", pictures->Icon(MenuRefresh));
    PMLV8PopupMenu->addSeparator();
    PMLV8AddContract = Entry(PMLV8PopupMenu, "PMLV8AddContract", "Add", pictures->Icon(MenuAdd));
    PMLV8EditContract = HiddenEntry(PMLV8PopupMenu, "PMLV8EditContract", "Edit");
    PMLV8OpenWith = HiddenEntry(PMLV8PopupMenu, "PMLV8OpenWith", "OpenWith");
    PMLV8OpenWith->setToolTip("TFileOpenWith");
    PMLV8SaveContract = Entry(PMLV8PopupMenu, "PMLV8SaveContract", "Save", pictures->Icon(MenuSave));
    PMLV8PopupMenu->addSeparator();
    PMLV8DeleteContract = Entry(PMLV8PopupMenu, "PMLV8DeleteContract", "Delete", pictures->Icon(MenuDelete));

    // The search enables the entries that fit the rows it finds.
    PMLV10PopupMenu = Popup(this, "PMLV10PopupMenu");
    PMLV10ProductDetails = Entry(PMLV10PopupMenu, "PMLV10ProductDetails", "Product Details", pictures->Icon(MenuDetails));
    PMLV10OwnerDetails = Entry(PMLV10PopupMenu, "PMLV10OwnerDetails", "Owner Details", pictures->Icon(MenuContacts));
    PMLV10Print = Submenu(PMLV10PopupMenu, "PMLV10Print", "Print", pictures->Icon(MenuPrint));
    PMLV10PrintAgentDetails = Entry(PMLV10Print, "PMLV10PrintAgentDetails", "Agent Details");
    PMLV10PrintCategoryDetails = Entry(PMLV10Print, "PMLV10PrintCategoryDetails", "Category Details");
    PMLV10PrintProductDetails = Entry(PMLV10Print, "PMLV10PrintProductDetails", "Product Details");
    // All five entries start disabled.
    for (QAction *entry : {PMLV10ProductDetails, PMLV10OwnerDetails, PMLV10PrintAgentDetails,
                           PMLV10PrintCategoryDetails, PMLV10PrintProductDetails})
        entry->setEnabled(false);

    PMTrayPopupMenu = Popup(this, "PMTrayPopupMenu");
    PMTrayMinimizeToTray = Entry(PMTrayPopupMenu, "PMTrayMinimizeToTray", "Minimize To Tray", pictures->Icon(MenuTray));
    PMTrayPopupMenu->addSeparator();
    PMTrayExit = Entry(PMTrayPopupMenu, "PMTrayExit", "Exit", pictures->Icon(MenuExit));
}

void TMainForm::BuildTray()
{
    // Without a system tray (or offscreen) the icon simply never appears.
    TrayIcon1 = new QSystemTrayIcon(QZPictures::Program(), this);
    TrayIcon1->setObjectName("TrayIcon1");
    TrayIcon1->setToolTip(applicationTitle);
    TrayIcon1->setContextMenu(PMTrayPopupMenu);
    // The icon is shown at once, even before anyone logs in.
    TrayIcon1->show();
}

void TMainForm::WireWindow()
{
    // WindowShortcut context: Escape works while any widget of this window has focus, and close()
    // runs closeEvent, which can end the program.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    new QZPopupEscape(this);

    connect(MMMinimizeToTray, &QAction::triggered, this, &TMainForm::MMMinimizeToTrayClick);
    connect(MMExit, &QAction::triggered, this, &TMainForm::MMExitClick);
    connect(MMOnlineHelp, &QAction::triggered, this, &TMainForm::MMOnlineHelpClick);
    connect(PMTrayMinimizeToTray, &QAction::triggered, this, &TMainForm::PMTrayMinimizeToTrayClick);
    connect(PMTrayExit, &QAction::triggered, this, &TMainForm::PMTrayExitClick);
    // Only a double click toggles the window; the tray's context menu comes from setContextMenu.
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            TrayIcon1DblClick();
    });
    // Each menu entry is paired with a pointer to a std::function member of QZReportLaunchers.
    const std::pair<QAction *, std::function<void()> QZReportLaunchers::*> reports[] = {
        {MMRptAgSmallReport, &QZReportLaunchers::AgSmallReport},
        {MMRptAgAllDetails, &QZReportLaunchers::AgDetailsReport},
        {MMRptCatSmallReport, &QZReportLaunchers::CatSmallReport},
        {MMRptCatAllDetails, &QZReportLaunchers::CatDetailsReport}};
    for (const auto &[action, launcher] : reports)
        connect(action, &QAction::triggered, this, [launcher] {
            // The member is read from reportLaunchers each time the entry is triggered, so a
            // launcher assigned after this wiring is still used, and an empty one does nothing.
            if (const std::function<void()> &launch = reportLaunchers.*launcher)
                launch();
        });
    // Select All and Deselect All act on ListView8, the contracts list.
    connect(PMLV8SelectAll, &QAction::triggered, this, &TMainForm::PMLV8SelectAllClick);
    connect(PMLV8DeselectAll, &QAction::triggered, this, &TMainForm::PMLV8DeselectAllClick);

    // Both trees share the three drag handlers; the tree pointer is captured so each call changes
    // the cursor of the tree that sent it.
    for (QZTreeView *tree : {TreeView1, TreeView2}) {
        connect(tree, &QZTreeView::DragStarted, this, [this, tree] { DragCursor(tree, "StartDrag", Qt::DragMoveCursor); });
        connect(tree, &QZTreeView::DragMoved, this, [this, tree] { DragCursor(tree, "DragOver", Qt::DragMoveCursor); });
        connect(tree, &QZTreeView::DragEnded, this, [this, tree] { DragCursor(tree, "EndDrag", Qt::ArrowCursor); });
    }

    // Enter runs the page's main button; the key still reaches the field. Enter in the category
    // name is the catalogue's own: it runs also where its button is disabled.
    RouteKey(Edit3, Qt::Key_Return, BitBtn7);
    RouteKey(Edit4, Qt::Key_Return, BitBtn7);
    // On the Agents page every field but the passwords runs BitBtn9, the Add button; the two
    // password fields run Change Password.
    for (QWidget *field : std::initializer_list<QWidget *>{Edit2, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11,
                                                           Edit12, Edit13, MaskEdit1, MaskEdit2, MaskEdit3,
                                                           DateTimePicker1, ComboBox1, CheckBox1})
        RouteKey(field, Qt::Key_Return, BitBtn9);
    RouteKey(Edit15, Qt::Key_Return, BitBtn15);
    RouteKey(ComboBox2, Qt::Key_Return, BitBtn27);
    RouteKey(ListView5, Qt::Key_Delete, BitBtn26);
}

// Delete goes to deleteRoutes and every other key to enterRoutes; a second route for the same
// field and map replaces the first.
void TMainForm::RouteKey(QWidget *field, int key, QAbstractButton *button)
{
    (key == Qt::Key_Delete ? deleteRoutes : enterRoutes).insert(field, button);
    field->installEventFilter(this);
}

// The filter sees key presses of every field that RouteKey registered; any other event is passed
// on untouched.
bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        QAbstractButton *button = nullptr;
        // Both Return and the keypad Enter count. Example: Enter in Edit5 finds BitBtn9 and clicks
        // Add; Delete in Edit5 finds no entry in deleteRoutes, so nothing is clicked.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            button = enterRoutes.value(watched);
        else if (key == Qt::Key_Delete)
            button = deleteRoutes.value(watched);
        // A disabled button (nobody logged in, or no right) does nothing.
        if (button)
            button->click();
    }
    // The button is clicked before the field itself handles the key.
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ApplyLoginState()
{
    // A null mainConfig or a user id of 0 both count as logged out.
    const bool loggedIn = mainConfig && mainConfig->currentUserId != 0;
    // The caption names the user only while he is logged in.
    setWindowTitle(loggedIn ? "Manage Domusterra >>> Loged in as " + mainConfig->currentUserName : applicationTitle);
    // Disabling the top tab widget disables every page and field in it, so the routed keys reach
    // only disabled buttons.
    PageControl1->setEnabled(loggedIn);
    MMDomusterra->menuAction()->setEnabled(loggedIn);
    MMTransactions->menuAction()->setEnabled(loggedIn);
}

void TMainForm::showEvent(QShowEvent *event)
{
    // The base class handles the show first.
    QMainWindow::showEvent(event);
    // The window system's own shows (restoring from the task bar) are no new show.
    if (!event->spontaneous())
        QMetaObject::invokeMethod(this, &TMainForm::FormShow, Qt::QueuedConnection);
}

void TMainForm::FormShow()
{
    QZGuard::RunVoid(
        "TMainForm::FormShow",
        [this] {
            // Example: the exit flag is set, so close() runs and the tray message below is still
            // shown; a logged in user returns before the message.
            if (mainConfig->exitApplication) {
                close();
            } else {
                if (mainConfig->currentUserId != 0)
                    return;
                // The emits run their receivers in turn, so the check right after sees any exit
                // the server host handling asked for and closes without asking for a login.
                if (mainConfig->connectionFailed) {
                    Q_EMIT ServerHostFormWanted();
                    if (mainConfig->exitApplication) {
                        close();
                        return;
                    }
                }
                Q_EMIT LoginFormWanted();
            }
            // Reached after a login request, or after close() when the program was already told to
            // exit; shown for 3000 milliseconds.
            TrayIcon1->showMessage("Velmora Applications", applicationTitle, QSystemTrayIcon::Information, 3000);
        },
        " :: Exception");
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    bool mayClose = true;  // a failure never keeps the program from closing
    // The header's FormClose name is used here; mainFormCtl decides whether the program may end.
    QZGuard::RunVoid("TMainForm::FormClose", [&mayClose] { mayClose = mainFormCtl->DoExitApplication(); });
    if (!mayClose) {
        // Ignoring the event keeps the window open as it was.
        event->ignore();
        return;
    }
    // The tray icon is hidden before quitting, so it does not stay in the tray.
    TrayIcon1->hide();
    event->accept();
    // Closing ends the program, also when the window was hidden in the tray.
    QCoreApplication::quit();
}

void TMainForm::HideToTray()
{
    // Without a tray a hidden window could not be brought back: it goes to the task bar instead.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        hide();
    else
        showMinimized();
}

void TMainForm::ToggleTray()
{
    // Shown and not minimized: hide it. Hidden or minimized: restore, raise and activate. Example:
    // a window hidden to the tray comes back at its normal size in front.
    if (isVisible() && !isMinimized()) {
        HideToTray();
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

void TMainForm::MMMinimizeToTrayClick()
{
    // The File entry only hides, while the tray entry and the double click toggle.
    QZGuard::RunVoid("TMainForm::MMMinimizeToTrayClick", [this] { HideToTray(); });
}

void TMainForm::MMExitClick()
{
    QZGuard::RunVoid("TMainForm::MMExitClick", [this] { close(); });
}

void TMainForm::MMOnlineHelpClick()
{
    // Calls straight through to mainConfig, without the guard that the other handlers use.
    mainConfig->OpenOnlineHelp();
}

void TMainForm::PMTrayMinimizeToTrayClick()
{
    QZGuard::RunVoid("TMainForm::PMTrayMinimizeToTrayClick", [this] { ToggleTray(); });
}

void TMainForm::TrayIcon1DblClick()
{
    QZGuard::RunVoid("TMainForm::TrayIcon1DblClick", [this] { ToggleTray(); });
}

void TMainForm::PMTrayExitClick()
{
    QZGuard::RunVoid("TMainForm::PMTrayExitClick", [this] { close(); });
}

void TMainForm::PMLV8SelectAllClick()
{
    // Selects every row of the contracts list, ListView8.
    ListView8->selectAll();
}

void TMainForm::PMLV8DeselectAllClick()
{
    // Clears the selection of ListView8 only; rows stay as they are.
    QZGuard::RunVoid("TMainForm::PMLV8DeselectAllClick", [this] { ListView8->clearSelection(); });
}

void TMainForm::DragCursor(QZTreeView *tree, const char *event, Qt::CursorShape shape)
{
    // The guard's name joins the tree and the step. Example: TreeView2 with DragOver gives
    // TMainForm::TreeView2DragOver.
    QZGuard::RunVoid("TMainForm::" + tree->objectName() + event, [tree, shape] {
        // The arrow marks the drag's end: the tree's own cursor is unset, so it goes back to the
        // cursor it inherits rather than a fixed arrow.
        if (shape == Qt::ArrowCursor)
            tree->unsetCursor();
        else
            tree->setCursor(shape);
    });
}
