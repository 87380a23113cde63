/*
 * Checks the main window built by TMainForm against tables of expected controls, menus and tab
 * pages. initTestCase creates the shared globals dbg, mainConfig and MainForm, and every test then
 * reads that one window. The data-driven tests turn each found object into plain strings through
 * Caption, Settings, Place and Hidden, so every row compares text with text. Rows are added
 * through Add and its shorthands Button, Edit and List, which fill the seven columns in the order
 * controls_data declares them. The remaining tests check image lists, file choosers, the tray
 * icon, splitters and window settings directly.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZFileChooserUnit.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QtTest>

// Every control of the main window: found by its name, of its kind, on its page, with its
// caption, columns, items and settings, and with its popup menu.
class MainFormControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void controls_data();
    void controls();
    void menus_data();
    void menus();
    void tabs_data();
    void tabs();
    void hiddenEntriesStayHiddenOnScreen();
    void pictureLists();
    void choosers();
    void trayIcon();
    void requiredFieldsNote_data();
    void requiredFieldsNote();
    void treesBesideTheirPages();
    void window();
    void cleanupTestCase();

private:
    // Created first in initTestCase and deleted last in cleanupTestCase, after MainForm is gone.
    TestEnvironment *environment = nullptr;
};

namespace
{
// The text a user reads for the control: its own caption, or the label that names it.
QString Caption(QObject *object)
{
    // The casts are tried in order, and any class with its own caption returns before the generic
    // QWidget branch. Such a control therefore never falls back to a buddy label or an enclosing
    // group title.
    if (auto *action = qobject_cast<QAction *>(object))
        return action->text();
    if (auto *menu = qobject_cast<QMenu *>(object))
        return menu->title();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    if (auto *group = qobject_cast<QGroupBox *>(object))
        return group->title();
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *widget = qobject_cast<QWidget *>(object)) {
        // Searches every QLabel in the whole window, not just the siblings, and the first label
        // whose buddy is this widget wins. This is how a line edit such as Edit2 can yield 'User
        // Name*', because QLineEdit has no caption branch of its own.
        for (QLabel *label : MainForm->findChildren<QLabel *>())
            if (label->buddy() == widget)
                return label->text();
        // With no buddy label, a widget sitting directly in a QGroupBox takes the box's title
        // unchanged. Leading and trailing spaces are kept, as the ListView2 and RadioGroup rows
        // expect.
        if (auto *group = qobject_cast<QGroupBox *>(widget->parentWidget()))
            return group->title();
    }
    // Tree views, tab widgets and list views outside a group box end up here, and their rows
    // expect an empty caption.
    return QString();
}

QString Items(const QStringList &items)
{
    // An empty list gives just 'items=', which is what the rows for empty combo boxes such as
    // ComboBox2 expect.
    return "items=" + items.join('|');
}

// The settings of the control, in one comparable line.
QString Settings(QObject *object)
{
    QStringList parts;
    // Only the first matching branch runs, so each kind adds one fixed set of facts. Kinds with no
    // branch, such as QPushButton and QTabWidget, give an empty string.
    if (auto *list = qobject_cast<QZListView *>(object)) {
        QStringList columns;
        // Each column reads as header caption, a colon and the width from Columns(), e.g.
        // 'Name:100|Value:140'. Columns() must hold at least columnCount() entries, because at()
        // is called for every header index.
        for (int i = 0; i < list->columnCount(); ++i)
            columns << list->headerItem()->text(i) + ":" + QString::number(list->Columns().at(i).width);
        parts << columns.join('|');
        // Any mode other than ExtendedSelection reads as 'single'.
        parts << (list->selectionMode() == QAbstractItemView::ExtendedSelection ? "multi" : "single");
        // Only the departure from read-only whole-row selection is named. An expected string
        // without this part therefore asserts both NoEditTriggers and SelectRows.
        if (list->editTriggers() != QAbstractItemView::NoEditTriggers
            || list->selectionBehavior() != QAbstractItemView::SelectRows)
            parts << "editable or cell-selecting";
    } else if (auto *tree = qobject_cast<QZTreeView *>(object)) {
        parts << (tree->selectionMode() == QAbstractItemView::ExtendedSelection ? "multi" : "single");
        parts << "indent=" + QString::number(tree->indentation());
        if (tree->dragEnabled())
            parts << "drag";
        if (tree->editTriggers() != QAbstractItemView::NoEditTriggers)
            parts << "editable";
    } else if (auto *edit = qobject_cast<QLineEdit *>(object)) {
        // 32767 is QLineEdit's default maximum length, so only a limit that has been set shows up,
        // e.g. 'max=64'.
        if (edit->maxLength() != 32767)
            parts << "max=" + QString::number(edit->maxLength());
        if (edit->echoMode() == QLineEdit::Password)
            parts << "password";
        // The mask is reported as the raw Qt input-mask string, including the blank character
        // after the ';', as in '999-999-999-9999;_'.
        if (!edit->inputMask().isEmpty())
            parts << "mask=" + edit->inputMask();
    } else if (auto *combo = qobject_cast<QComboBox *>(object)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // Trace for an empty combo: Items({}) gives 'items=' and currentIndex() is -1, so the
        // joined result is 'items=; index=-1'.
        parts << Items(items) << "index=" + QString::number(combo->currentIndex());
        if (combo->isEditable())
            parts << "editable";
    } else if (auto *radio = qobject_cast<QZRadioGroup *>(object)) {
        // The radio group reports its items, how many columns it lays them out in, and its
        // selected index. For example, RadioGroup1 expects four items in 4 columns with index 0.
        parts << Items(radio->Items()) << "columns=" + QString::number(radio->Columns())
              << "index=" + QString::number(radio->ItemIndex());
    } else if (auto *date = qobject_cast<QDateEdit *>(object)) {
        parts << "format=" + date->displayFormat();
    } else if (auto *check = qobject_cast<QCheckBox *>(object)) {
        parts << (check->isChecked() ? "checked" : "unchecked");
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(object)) {
        // Both policies must be AlwaysOn. A memo with only one bar forced on adds nothing and
        // reads as an empty string.
        if (memo->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
            && memo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
            parts << "both scroll bars";
    } else if (auto *label = qobject_cast<QLabel *>(object)) {
        // Bold and underline are independent, so Label31 expects 'bold; underlined' and Label27
        // expects just 'bold'.
        if (label->font().bold())
            parts << "bold";
        if (label->font().underline())
            parts << "underlined";
        if (!label->toolTip().isEmpty())
            parts << "hint=" + label->toolTip();
    }
    // The parts are joined with '; ', giving for example 'max=16; mask=999-999-999-9999;_' for the
    // phone fields.
    return parts.join("; ");
}

// The tab page (or, for a menu entry, the menu) that holds the control.
QString Place(QObject *object)
{
    // A menu entry's place is the first QMenu in the window whose action list holds it. An action
    // in no menu gives an empty string.
    if (auto *action = qobject_cast<QAction *>(object)) {
        for (QMenu *menu : MainForm->findChildren<QMenu *>())
            if (menu->actions().contains(action))
                return menu->objectName();
        return QString();
    }
    // Walks up the parent chain to the nearest ancestor whose name starts with 'TabSheet', so a
    // control on a nested page reports the inner page. Edit2 reports TabSheet6, not TabSheet1,
    // while PageControl2 itself reports TabSheet1. A control with no such ancestor gives an empty
    // string.
    for (QObject *parent = object->parent(); parent; parent = parent->parent())
        if (parent->objectName().startsWith("TabSheet"))
            return parent->objectName();
    return QString();
}

bool Hidden(QObject *object)
{
    // Actions use their own visible flag, so a hidden menu entry reads as hidden whether or not
    // any menu is open.
    if (auto *action = qobject_cast<QAction *>(object))
        return !action->isVisible();
    // isHidden is used rather than isVisible, so the answer does not depend on whether MainForm
    // has been shown yet. Before the window is shown, every child would be invisible.
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget->isHidden();
    // Objects that are neither actions nor widgets always count as shown.
    return false;
}

// One expected control. The fields are in the same order as the columns controls_data declares,
// and Add streams them in that order.
struct Row
{
    // Also used as the row tag passed to QTest::newRow, so each name appears once in the table.
    const char *name;
    const char *kind;
    const char *place;
    QString caption;
    QString settings;
    // Object name of the QMenu that the control must open on a context request. An empty value
    // means the control must keep the default context-menu policy.
    const char *popup;
    bool hidden;
};

void Add(const Row &row)
{
    // The order of the << operands must match the addColumn calls in controls_data: name, kind,
    // place, caption, settings, popup, hidden. A mismatch makes QFETCH read the wrong column.
    QTest::newRow(row.name) << QString(row.name) << QString(row.kind) << QString(row.place) << row.caption
                            << row.settings << QString(row.popup) << row.hidden;
}

void Button(const char *name, const char *place, const QString &caption, bool hidden = false)
{
    // Buttons carry no settings and no popup. Only BitBtn49 and BitBtn54 pass hidden as true.
    Add({name, "QPushButton", place, caption, "", "", hidden});
}

void Edit(const char *name, const char *place, const QString &caption, const QString &settings = QString())
{
    // Empty settings here assert the default length limit, normal echo and no mask.
    Add({name, "QLineEdit", place, caption, settings, "", false});
}

void List(const char *name, const char *place, const QString &columns, bool multi, const char *popup)
{
    // The caption is always empty here, and the columns text is followed by '; multi' or ';
    // single' in the same order Settings produces. List views with a caption, such as ListView2,
    // ListView3 and ListView7, use Add directly.
    Add({name, "QZListView", place, "", columns + (multi ? "; multi" : "; single"), popup, false});
}

// Gives every caption the width 80, e.g. {"Country", "State"} becomes 'Country:80|State:80'.
// ListView11 uses it after an 'Id:30|' prefix.
QString Columns80(std::initializer_list<const char *> captions)
{
    QStringList columns;
    for (const char *caption : captions)
        columns << QString(caption) + ":80";
    return columns.join('|');
}
}

// MainForm is created after dbg and mainConfig, so both globals already exist while the window is
// built. Every later test works on this single instance.
void MainFormControlsTest::initTestCase()
{
    environment = new TestEnvironment;
    dbg = new QZDebug;
    mainConfig = new QZMainConfig;
    MainForm = new TMainForm;
}

void MainFormControlsTest::controls_data()
{
    // These seven columns are read by name through the QFETCH calls in controls.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("popup");
    QTest::addColumn<bool>("hidden");

    // Domusterra tab.
    Add({"TreeView1", "QZTreeView", "TabSheet1", "", "multi; indent=19; drag", "PMTV1PopupMenu", false});
    Add({"PageControl2", "QTabWidget", "TabSheet1", "", "", "", false});
    // The asterisk is part of the expected caption text itself. Captions with '*' appear only on
    // the three pages that requiredFieldsNote checks.
    Edit("Edit2", "TabSheet6", "User Name*", "max=64");
    Edit("Edit3", "TabSheet6", "Password", "max=64; password");
    Edit("Edit4", "TabSheet6", "Retype Password", "max=64; password");
    Button("BitBtn7", "TabSheet6", "Change Password");
    Add({"Label5", "QLabel", "TabSheet6", "Use \"Change Password\" to update the password", "", "", false});
    Edit("Edit5", "TabSheet6", "First Name", "max=64");
    Edit("Edit6", "TabSheet6", "Middle Name", "max=64");
    Edit("Edit7", "TabSheet6", "Last Name", "max=64");
    Add({"DateTimePicker1", "QDateEdit", "TabSheet6", "Born Date", "format=dd MMMM yyyy", "", false});
    Add({"ComboBox1", "QComboBox", "TabSheet6", "Sex", "items=Male|Female; index=0", "", false});
    Edit("Edit8", "TabSheet6", "Address", "max=256");
    Edit("Edit9", "TabSheet6", "E-Mail", "max=128");
    // The three phone fields share one 16-character limit and the same input mask, blank character
    // '_' included.
    Edit("MaskEdit1", "TabSheet6", "Home Phone", "max=16; mask=999-999-999-9999;_");
    Edit("MaskEdit2", "TabSheet6", "Office Phone", "max=16; mask=999-999-999-9999;_");
    Edit("MaskEdit3", "TabSheet6", "Mobile Phone", "max=16; mask=999-999-999-9999;_");
    Edit("Edit10", "TabSheet6", "CNP(Personal Numerical Code)", "max=64");
    Edit("Edit11", "TabSheet6", "Seria", "max=4");
    Edit("Edit12", "TabSheet6", "Number", "max=64");
    Edit("Edit13", "TabSheet6", "Social Security Number", "max=64");
    Add({"CheckBox1", "QCheckBox", "TabSheet6", "Administrator", "unchecked", "", false});
    Add({"Memo1", "QPlainTextEdit", "TabSheet6", "Details", "both scroll bars", "", false});
    Button("BitBtn8", "TabSheet6", "Deactivate");
    Button("BitBtn9", "TabSheet6", "Add");
    Button("BitBtn10", "TabSheet6", "Update");

    Edit("Edit14", "TabSheet7", "Category Name*", "max=64");
    Add({"Memo2", "QPlainTextEdit", "TabSheet7", "Details", "both scroll bars", "", false});
    Button("BitBtn11", "TabSheet7", "Deactivate");
    Button("BitBtn12", "TabSheet7", "Add");
    Button("BitBtn13", "TabSheet7", "Update");

    Edit("Edit15", "TabSheet8", "Product Name*", "max=64");
    Add({"CheckBox2", "QCheckBox", "TabSheet8", "Public Product", "checked", "", false});
    // The surrounding spaces in ' Assigned To: ' come from the group title and must match exactly.
    Add({"RadioGroup1", "QZRadioGroup", "TabSheet8", " Assigned To: ",
         "items=Sellers|Buyers|Offer for Rent|Ask to Rent; columns=4; index=0", "", false});
    Button("BitBtn17", "TabSheet8", "Add Image");
    Button("BitBtn18", "TabSheet8", "Product Details");
    Button("BitBtn19", "TabSheet8", "Owner Details");
    List("ListView1", "TabSheet8", "Images:150", true, "PMLV1PopupMenu");
    Add({"Image1", "QLabel", "TabSheet8", "", "", "PMImage1PopupMenu", false});
    Button("BitBtn14", "TabSheet8", "Deactivate");
    Button("BitBtn15", "TabSheet8", "Add");
    Button("BitBtn16", "TabSheet8", "Update");

    Edit("Edit19", "TabSheet14", "Search:");
    // An empty, unselected combo. ComboBox2, ComboBox5 and ComboBox6 expect the same 'items=;
    // index=-1'.
    Add({"ComboBox7", "QComboBox", "TabSheet14", "", "items=; index=-1", "", false});
    Button("BitBtn56", "TabSheet14", "Search");
    List("ListView11", "TabSheet14",
         "Id:30|"
             + Columns80({"First Name", "Middle Name", "Last Name", "Country", "State", "City", "District",
                          "Street Name", "Street Number", "Block Number", "Apartment Number", "Address Details",
                          "CNP(Personal Numerical Code)", "Seria", "Seria Number", "Social Security Number",
                          "Home Phone", "Office Phone", "Mobile Phone", "E-Mail"}),
         true, "PMLV11PopupMenu");
    Button("BitBtn57", "TabSheet14", "Deactivate");
    Button("BitBtn58", "TabSheet14", "Add");
    Button("BitBtn59", "TabSheet14", "Edit");

    // Transactions tab.
    Add({"TreeView2", "QZTreeView", "TabSheet3", "", "single; indent=19; drag", "PMTV2PopupMenu", false});
    Add({"PageControl3", "QTabWidget", "TabSheet3", "", "", "", false});
    Add({"ListView2", "QZListView", "TabSheet9", " Main Product \"Seller\" or \"Offer for Rent\" ",
         "Name:100|Value:140; single", "PMLV2PopupMenu", false});
    Add({"ListView3", "QZListView", "TabSheet9", " Second Product \"Buyer\" or \"Ask to Rent\" ",
         "Name:100|Value:140; single", "PMLV3PopupMenu", false});
    Button("BitBtn20", "TabSheet9", "Abort");
    Button("BitBtn21", "TabSheet9", "Finalize");
    Button("BitBtn22", "TabSheet9", "Open");

    Add({"Label27", "QLabel", "TabSheet12", "Transaction Opened on Date:", "bold", "", false});
    Button("BitBtn23", "TabSheet12", "Assign");
    Button("BitBtn24", "TabSheet12", "Delete");
    List("ListView4", "TabSheet12", "Contracts:240", true, "PMLV4PopupMenu");
    Add({"Memo3", "QPlainTextEdit", "TabSheet12", "Details", "both scroll bars", "", false});
    Add({"Label31", "QLabel", "TabSheet12", "Product Price: 0", "bold; underlined", "", false});
    Add({"ComboBox2", "QComboBox", "TabSheet12", "Add Taxe", "items=; index=-1", "", false});
    Button("BitBtn25", "TabSheet12", "Edit Taxes");
    Button("BitBtn26", "TabSheet12", "Delete");
    Button("BitBtn27", "TabSheet12", "Add");
    List("ListView5", "TabSheet12", "Id:50|Name:275|Fixed Value:100|Percent Value(From main product price):100", true,
         "PMLV5PopupMenu");
    Add({"Label35", "QLabel", "TabSheet12", "Total Taxes: 0; Total: 0", "bold; hint=Total = Total Taxes + Product Price",
         "", false});
    Button("BitBtn28", "TabSheet12", "Save");

    List("ListView9", "TabSheet13",
         "Id:50|Main Product:100|Second Product:100|Transaction:90|Agent:100|Finalize Date (yyyy-mm-dd):90", true,
         "PMLV9PopupMenu");
    Button("BitBtn52", "TabSheet13", "Deactivate");
    Button("BitBtn53", "TabSheet13", "Details");

    Add({"Label32", "QLabel", "TabSheet10", "Find a Match", "bold", "", false});
    Edit("Edit16", "TabSheet10", "Price");
    // The leading and inner spaces in ' +', '  - ' and ' +/-' are part of the item texts, because
    // Items joins them with '|' unchanged.
    Add({"ComboBox3", "QComboBox", "TabSheet10", "With Approximation", "items= +|  - | +/-; index=2", "", false});
    Edit("Edit17", "TabSheet10", "");
    Add({"ComboBox4", "QComboBox", "TabSheet10", "", "items=Fix Value|Percent (%) Value; index=0", "", false});
    Add({"RadioGroup2", "QZRadioGroup", "TabSheet10", " Price Search Options ",
         "items=Search By Product Price|Search By Custom Price|Do Not Search By Price; columns=3; index=2", "", false});
    // Sixteen captions, in the order the following loop numbers their check boxes.
    const char *matchFields[] = {"Country", "State", "City", "District", "Street Name", "Street Number",
                                 "Block Number", "Apartment Number", "Apartment Level", "Total Surface",
                                 "Level Surface", "Surface Unit", "Levels Number", "Sublevels Number",
                                 "Rooms Number", "Bathrooms Number"};
    // The bound of 16 must equal the length of matchFields. The names run from CheckBox3 (i=0,
    // 'Country') to CheckBox18 (i=15, 'Bathrooms Number'), after CheckBox1 and CheckBox2 on
    // earlier pages.
    for (int i = 0; i < 16; ++i) {
        // A fresh QByteArray is built on every pass, so constData() is only used within this
        // iteration, by the Add call right below.
        const QByteArray name = "CheckBox" + QByteArray::number(i + 3);
        Add({name.constData(), "QCheckBox", "TabSheet10", matchFields[i], "unchecked", "", false});
    }
    Button("BitBtn29", "TabSheet10", "Check All");
    Button("BitBtn30", "TabSheet10", "Uncheck All");
    Button("BitBtn31", "TabSheet10", "Reset");
    Button("BitBtn32", "TabSheet10", "Find");
    // An empty popup here means ListView6 must keep the default context-menu policy.
    List("ListView6", "TabSheet10", "Id:30|Product Name:200|Public:40|Type:90|Categoy:85|Agent:85", false, "");

    Button("BitBtn40", "TabSheet11", "Double Declining Balance");
    Button("BitBtn41", "TabSheet11", "Straight Line Depreciation");
    Button("BitBtn42", "TabSheet11", "Sum of the Year or Month Digits Depreciation");
    Button("BitBtn43", "TabSheet11", "The Future Value of an Investment");
    Button("BitBtn44", "TabSheet11", "The Number of Periods of an Investment");
    Button("BitBtn45", "TabSheet11", "Making an Investment or Paying a Loan");
    Button("BitBtn46", "TabSheet11", "The Amount Paid as Principal");
    Button("BitBtn47", "TabSheet11", "The Present Value of an Investment");
    Button("BitBtn48", "TabSheet11", "The Amount Paid as Interest");
    // The only hidden button on the calculator page. hiddenEntriesStayHiddenOnScreen checks it
    // again once the window is on screen.
    Button("BitBtn49", "TabSheet11", "The Interest Rate", true);
    Button("BitBtn50", "TabSheet11", "The Internal Rate of Return");
    Button("BitBtn51", "TabSheet11", "The Net Present Value");
    Button("BitBtn33", "TabSheet11", "Compute");
    Add({"ListView7", "QZListView", "TabSheet11", "Equation List", "Id:50|Equation Name:470; multi", "PMLV7PopupMenu",
         false});
    Button("BitBtn34", "TabSheet11", "Delete");
    Button("BitBtn35", "TabSheet11", "Edit");
    Button("BitBtn36", "TabSheet11", "Add");

    // Contracts tab.
    List("ListView8", "TabSheet2", "Id:50|Contracts:680", true, "PMLV8PopupMenu");
    Button("BitBtn37", "TabSheet2", "Delete");
    Button("BitBtn38", "TabSheet2", "Save");
    Button("BitBtn39", "TabSheet2", "Add");
    // Hidden next to BitBtn39, which stays visible; the same pair is checked on screen later.
    Button("BitBtn54", "TabSheet2", "Edit", true);

    // Search tab.
    Edit("Edit18", "TabSheet4", "Search:");
    Add({"ComboBox5", "QComboBox", "TabSheet4", "", "items=; index=-1", "", false});
    Add({"ComboBox6", "QComboBox", "TabSheet4", "", "items=; index=-1", "", false});
    Button("BitBtn55", "TabSheet4", "Search");
    List("ListView10", "TabSheet4", "Id:50", false, "PMLV10PopupMenu");
}

void MainFormControlsTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, place);
    QFETCH(QString, caption);
    QFETCH(QString, settings);
    QFETCH(QString, popup);
    QFETCH(bool, hidden);

    // findChildren searches all descendants of every QObject type, so a name must be unique across
    // widgets, actions and menus. The count of 1 catches both a missing control and a duplicate.
    const QList<QObject *> found = MainForm->findChildren<QObject *>(name);
    QCOMPARE(found.size(), 1);
    QObject *control = found.first();
    // inherits() compares against the class name string, so a subclass of the expected kind also
    // passes. On failure, the actual class name is printed.
    QVERIFY2(control->inherits(qPrintable(kind)), control->metaObject()->className());
    QCOMPARE(Place(control), place);
    QCOMPARE(Caption(control), caption);
    QCOMPARE(Settings(control), settings);
    QCOMPARE(Hidden(control), hidden);

    auto *widget = qobject_cast<QWidget *>(control);
    // The signal is emitted by hand rather than with a real right-click, so the check does not
    // depend on mouse events. The menu is hidden again so later rows start with no popup open.
    if (widget && !popup.isEmpty()) {
        auto *menu = MainForm->findChild<QMenu *>(popup);
        QVERIFY(menu);
        QCOMPARE(widget->contextMenuPolicy(), Qt::CustomContextMenu);
        Q_EMIT widget->customContextMenuRequested(QPoint(2, 2));
        QVERIFY(menu->isVisible());
        menu->hide();
    } else if (widget) {
        QCOMPARE(widget->contextMenuPolicy(), Qt::DefaultContextMenu);
    }
}

void MainFormControlsTest::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entries");  // "name=caption" in order; "-" a separator, "!" hidden, "~" disabled

    QTest::newRow("File") << "MMFile" << "MMMinimizeToTray=Minimize to Tray|-|MMExit=Exit";
    // Object names and captions can differ: MMDomusterraPrintReports shows as 'Print Reports' and
    // is listed again as a menu of its own in the next row.
    QTest::newRow("Domusterra") << "MMDomusterra"
                                << "MMAgents=Agents|MMCategoriesandProducts=Categories and Products|"
                                   "MMAssignProductstoAgents=Assign Products to Agents|"
                                   "MMAssignProductstoCategories=Assign Products to Categories|"
                                   "MMDeactivatedContacts=Deactivated Contacts|MMDomusterraPrintReports=Print Reports";
    QTest::newRow("Domusterra print") << "MMDomusterraPrintReports" << "MMRptAgents=Agents|MMRptCategories=Categories";
    QTest::newRow("agents reports") << "MMRptAgents" << "MMRptAgSmallReport=Small Report|MMRptAgAllDetails=All Details";
    QTest::newRow("categories reports") << "MMRptCategories"
                                        << "MMRptCatSmallReport=Small Report|MMRptCatAllDetails=All Details";
    QTest::newRow("Transactions") << "MMTransactions"
                                  << "MMDeactivatedTransactions=Deactivated Finalized Transactions|"
                                     "MMExecutedTransactions=Sub Agents Finalized Transactions|MMEditTaxes=Edit Taxes|"
                                     "MMCalculator=Calculator|MMTransactionsPrintReports=Print Reports";
    QTest::newRow("Calculator") << "MMCalculator"
                                << "MMAddCustomEquation=Add Custom Equation|MMBusinessFunctions=Business Functions|"
                                   "MMFinanceFunctions=Finance Functions";
    QTest::newRow("Business") << "MMBusinessFunctions"
                              << "MMDoubleDecliningBalance=Double Declining Balance|"
                                 "MMStraightLineDepreciation=Straight Line Depreciation|"
                                 "MMSumOfTheYearOrMonthDigitsDepreciation=Sum of the Year or Month Digits Depreciation";
    QTest::newRow("Finance") << "MMFinanceFunctions"
                             << "MMTheFutureValueOfAnInvestment=The Future Value of an Investment|"
                                "MMTheNumberOfPeriodsOfAnInvestment=The Number of Periods of an Investment|"
                                "MMMakingAnInvestmentOrPayingALoan=Making an Investment or Paying a Loan|"
                                "MMThePresentValueOfAnInvestment=The Present Value of an Investment|"
                                "MMTheAmountPaidAsPrincipal=The Amount Paid as Principal|"
                                "MMTheAmountPaidAsInterest=The Amount Paid as Interest|"
                                "MMTheInternalRateOfReturn=The Internal Rate of Return|"
                                "MMTheNetPresentValue=The Net Present Value|!MMTheInterestRate=The Interest Rate";
    QTest::newRow("Transactions print") << "MMTransactionsPrintReports"
                                        << "MMFinalizedTransactions=Finalized Transactions";
    // Hidden entries can sit anywhere in the list. Here three of the four Tools entries are
    // hidden.
    QTest::newRow("Tools") << "MMTools"
                           << "MMChangeDatabaseIP=Change Database IP|!MMOptions=Options|!MMUpdate=Update|"
                              "!MMDatabaseIntegrity=Database Integrity";
    QTest::newRow("Help") << "MMHelp"
                          << "!MMHelpManual=Help (Manual)|MMOnlineHelp=Online Help|"
                             "!MMSendMeYourRequest=Send Me Your Request|"
                             "MMAboutManageDomusterra=About Redezirivu Domusterra";

    // Popup menus use the same 'name=caption' format as the main menu rows above.
    QTest::newRow("main tree") << "PMTV1PopupMenu"
                               << "PMTV1Deactivate=Deactivate|PMTV1Refresh=Refresh|-|PMTV1PrintDetails=Print Details";
    QTest::newRow("images") << "PMLV1PopupMenu"
                            << "PMLV1AddImages=Add Images|PMLV1SaveImages=Save Images|-|"
                               "PMLV1DeleteImages=Delete Images";
    QTest::newRow("picture") << "PMImage1PopupMenu"
                             << "PMImage1Clear=Clear|PMImage1PreviewinNewWindow=Preview in New Window";
    QTest::newRow("contacts") << "PMLV11PopupMenu"
                              << "PMLV11Add=Add|PMLV11Edit=Edit|PMLV11Refresh=Refresh|-|PMLV11Deactivate=Deactivate";
    QTest::newRow("transactions tree") << "PMTV2PopupMenu" << "PMTV2Refresh=Refresh|PMTV2ProductType=Product Type";
    QTest::newRow("product type") << "PMTV2ProductType"
                                  << "PMTV2Seller=Seller|PMTV2Buyer=Buyer|PMTV2OfferForRent=Offer for Rent|"
                                     "PMTV2AskToRent=Ask to Rent";
    // PMLV2 and PMLV3 share one layout. arg() fills every %1, giving e.g.
    // 'PMLV2Images=Images|...|-|PMLV2Rename=Rename' for the first.
    for (const char *prefix : {"PMLV2", "PMLV3"})
        QTest::newRow(prefix) << QString(prefix) + "PopupMenu"
                              << QString("%1Images=Images|%1ProductDetails=Product Details|"
                                         "%1OwnerDetails=Owner Details|%1PrintProductDetails=Print Product Details|"
                                         "%1PrintAgentDetails=Print Agent Details|-|%1Rename=Rename")
                                     .arg(prefix);
    QTest::newRow("contracts of transaction") << "PMLV4PopupMenu"
                                              << "PMLV4Assign=Assign|!PMLV4Edit=Edit|!PMLV4Print=Print|-|"
                                                 "PMLV4Delete=Delete";
    QTest::newRow("taxes") << "PMLV5PopupMenu" << "PMLV5Add=Add|PMLV5EditTaxes=Edit Taxes|-|PMLV5Delete=Delete";
    QTest::newRow("finalized") << "PMLV9PopupMenu"
                               << "PMLV9Refresh=Refresh|PMLV9Details=Details|-|PMLV9Deactivate=Deactivate";
    QTest::newRow("equations") << "PMLV7PopupMenu"
                               << "PMLV7Compute=Compute|PMLV7Add=Add|PMLV7Edit=Edit|-|PMLV7Delete=Delete";
    QTest::newRow("contracts") << "PMLV8PopupMenu"
                               << "PMLV8SelectAll=Select All|PMLV8DeselectAll=Deselect All|PMLV8Refresh=Refresh|-|"
                                  "PMLV8AddContract=Add|!PMLV8EditContract=Edit|!PMLV8OpenWith=OpenWith|"
                                  "PMLV8SaveContract=Save|-|PMLV8DeleteContract=Delete";
    // '~' marks entries that are shown but disabled. Only this menu and its Print submenu expect
    // them.
    QTest::newRow("search") << "PMLV10PopupMenu"
                            << "~PMLV10ProductDetails=Product Details|~PMLV10OwnerDetails=Owner Details|"
                               "PMLV10Print=Print";
    QTest::newRow("search print") << "PMLV10Print"
                                  << "~PMLV10PrintAgentDetails=Agent Details|"
                                     "~PMLV10PrintCategoryDetails=Category Details|"
                                     "~PMLV10PrintProductDetails=Product Details";
    QTest::newRow("tray") << "PMTrayPopupMenu" << "PMTrayMinimizeToTray=Minimize To Tray|-|PMTrayExit=Exit";
}

void MainFormControlsTest::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, entries);

    // Exactly one QMenu may carry the name. Its actions are read in display order, so both order
    // and separator positions are compared.
    const QList<QMenu *> found = MainForm->findChildren<QMenu *>(menu);
    QCOMPARE(found.size(), 1);
    QStringList actual;
    for (QAction *action : found.first()->actions()) {
        if (action->isSeparator()) {
            actual << "-";
            continue;
        }
        // The entry is built as object name, '=', then the visible text, matching the format used
        // in menus_data.
        QString entry = action->objectName() + "=" + action->text();
        // A hidden entry also reads as disabled: only a shown one tells its enabled state.
        if (!action->isVisible())
            entry.prepend("!");
        else if (!action->isEnabled())
            entry.prepend("~");
        actual << entry;
        // Each entry is also a member of the window under its name.
        QCOMPARE(MainForm->findChildren<QAction *>(action->objectName()).size(), 1);
    }
    // Comparing the whole joined string reports the full expected and actual lists when any entry
    // differs.
    QCOMPARE(actual.join('|'), entries);
}

void MainFormControlsTest::tabs_data()
{
    QTest::addColumn<QString>("pageControl");
    QTest::addColumn<QString>("pages");  // "name=caption" in order

    QTest::newRow("top") << "PageControl1"
                         << "TabSheet1=Domusterra|TabSheet3=Transactions|TabSheet2=Contracts|TabSheet4=Search";
    QTest::newRow("Domusterra") << "PageControl2"
                                << "TabSheet6=Agents|TabSheet7=Categories|TabSheet8=Products|TabSheet14=Contacts";
    QTest::newRow("Transactions") << "PageControl3"
                                  << "TabSheet9=Transaction|TabSheet12=Transaction Details|"
                                     "TabSheet13=Finalized Transactions|TabSheet10=Possible Offers|"
                                     "TabSheet11=Calculator";
}

void MainFormControlsTest::tabs()
{
    QFETCH(QString, pageControl);
    QFETCH(QString, pages);

    // findChild returns null for a missing page control, and QVERIFY stops the row before the loop
    // would dereference it.
    auto *tabs = MainForm->findChild<QTabWidget *>(pageControl);
    QVERIFY(tabs);
    QStringList actual;
    for (int i = 0; i < tabs->count(); ++i) {
        // Each tab is identified by its page widget's object name and its caption. The order of
        // the tabs therefore matters, e.g. TabSheet3 comes before TabSheet2 in PageControl1.
        actual << tabs->widget(i)->objectName() + "=" + tabs->tabText(i);
        QVERIFY2(!tabs->tabIcon(i).isNull(), "every tab shows a picture");
    }
    QCOMPARE(actual.join('|'), pages);
}

void MainFormControlsTest::hiddenEntriesStayHiddenOnScreen()
{
    // Set before show() and reset to 0 at the end, so the tests that follow see the logged-out
    // value again.
    mainConfig->currentUserId = 1;  // logged in: showing the window opens nothing
    MainForm->show();
    // Waiting for exposure lets isVisible reflect what is really on screen rather than just the
    // hidden flag.
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    // Making TabSheet3 and then its inner TabSheet11 current brings the calculator page up, so
    // BitBtn48 and BitBtn49 differ only by BitBtn49's own hidden flag.
    MainForm->PageControl1->setCurrentWidget(MainForm->TabSheet3);
    MainForm->PageControl3->setCurrentWidget(MainForm->TabSheet11);
    QVERIFY(MainForm->BitBtn48->isVisible());
    QVERIFY(!MainForm->BitBtn49->isVisible());
    // Switching to TabSheet2 shows the contracts page, where BitBtn39 is expected visible and
    // BitBtn54 hidden.
    MainForm->PageControl1->setCurrentWidget(MainForm->TabSheet2);
    QVERIFY(MainForm->BitBtn39->isVisible());
    QVERIFY(!MainForm->BitBtn54->isVisible());

    // The test expects an invalid action geometry for entries the open popup does not show, so the
    // two hidden Help entries must have none while MMOnlineHelp has one.
    MainForm->MMHelp->popup(QPoint(0, 0));
    QVERIFY(MainForm->MMHelp->isVisible());
    QVERIFY(MainForm->MMHelp->actionGeometry(MainForm->MMOnlineHelp).isValid());
    QVERIFY(!MainForm->MMHelp->actionGeometry(MainForm->MMSendMeYourRequest).isValid());
    QVERIFY(!MainForm->MMHelp->actionGeometry(MainForm->MMHelpManual).isValid());
    // The menu is hidden before the window, and the user id is restored last.
    MainForm->MMHelp->hide();
    MainForm->hide();
    mainConfig->currentUserId = 0;
}

void MainFormControlsTest::pictureLists()
{
    // Exactly 9 pictures are expected here, so index 9, one past the end, must give a null icon
    // further down.
    QCOMPARE(MainForm->MainTreeImageList->Count(), 9);
    for (QZImageList *list : {MainForm->TabImageList, MainForm->MainTreeImageList, MainForm->PopupMenuImageList}) {
        // Each list must also be reachable as a child of the window under its own name.
        QCOMPARE(MainForm->findChild<QZImageList *>(list->objectName()), list);
        for (int i = 0; i < list->Count(); ++i)
            QVERIFY2(!list->Icon(i).pixmap(16, 16).isNull(), qPrintable(list->objectName() + QString::number(i)));
    }
    QVERIFY(MainForm->MainTreeImageList->Icon(9).isNull());
    QVERIFY(!MainForm->MMOnlineHelp->icon().isNull());
}

void MainFormControlsTest::choosers()
{
    QCOMPARE(MainForm->OpenPictureDialog1->objectName(), QString("OpenPictureDialog1"));
    QCOMPARE(MainForm->OpenPictureDialog1->Title(), QString("Add Product Images"));
    // Filter entries are separated by ';;', each a caption followed by its patterns in
    // parentheses, and the first entry gathers all the patterns.
    QCOMPARE(MainForm->OpenPictureDialog1->Filter(),
             QString("All (*.gif *.jpg *.bmp);;GIF Image (*.gif);;JPEG Image File (*.jpg);;Bitmaps (*.bmp)"));
    QCOMPARE(MainForm->OpenDialog1->Title(), QString("Add New Contracts"));
    QCOMPARE(MainForm->OpenDialog1->Filter(),
             QString("All Documents (*.docx *.docm *.doc *.dotx *.dotm *.dot *.mht *.mhtml *.html *.htm *.rtf *.txt);;"
                     "Word Document (*.docx);;Work Macro-Enabled Document (*.docm);;Word 97-2003 Document (*.doc);;"
                     "Word Template (*.dotx);;Work Macro-Enabled Template (*.dotm);;"
                     "Word 97-2003 Template (*.dot);;Single File Web Page (*.mht *.mhtml);;"
                     "Web Page (*.html *.htm);;Rich Text Format (*.rtf);;Plain Text (*.txt)"));
    QCOMPARE(MainForm->dcBrowseDialog1->objectName(), QString("dcBrowseDialog1"));
    QCOMPARE(MainForm->dcBrowseDialog1->StatusText(), QString("Select folder"));
}

void MainFormControlsTest::trayIcon()
{
    QSystemTrayIcon *tray = MainForm->TrayIcon1;
    // Looking the icon up by name must give the same object the member points to.
    QCOMPARE(MainForm->findChild<QSystemTrayIcon *>("TrayIcon1"), tray);
    QCOMPARE(tray->toolTip(), QString("Redezirivu Domusterra"));
    // The tray's menu must be the same PMTrayPopupMenu object whose entries the menus test checks.
    QCOMPARE(tray->contextMenu(), MainForm->PMTrayPopupMenu);
    QVERIFY(!tray->icon().isNull());
}

void MainFormControlsTest::requiredFieldsNote_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("Agents") << "TabSheet6";
    QTest::newRow("Categories") << "TabSheet7";
    QTest::newRow("Products") << "TabSheet8";
}

void MainFormControlsTest::requiredFieldsNote()
{
    QFETCH(QString, page);

    // Exactly one label on each page may carry this exact text. Zero or two notes both fail, and
    // every match must be bold with red WindowText.
    int notes = 0;
    // findChildren is recursive, so a note placed inside a group box on the page still counts. The
    // page itself must exist, since findChild's result is used directly.
    for (QLabel *label : MainForm->findChild<QWidget *>(page)->findChildren<QLabel *>()) {
        if (label->text() != "Fields with (*) are required")
            continue;
        ++notes;
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
    QCOMPARE(notes, 1);
}

void MainFormControlsTest::treesBesideTheirPages()
{
    // The trees have different minimum widths, and each must sit directly in a QSplitter next to
    // its page control.
    QCOMPARE(MainForm->TreeView1->minimumWidth(), 200);
    QCOMPARE(MainForm->TreeView2->minimumWidth(), 50);
    QVERIFY(qobject_cast<QSplitter *>(MainForm->TreeView1->parentWidget()));
    QVERIFY(qobject_cast<QSplitter *>(MainForm->TreeView2->parentWidget()));
    QCOMPARE(MainForm->TreeView1->width(), 200);
}

void MainFormControlsTest::window()
{
    QCOMPARE(MainForm->windowTitle(), QString("Redezirivu Domusterra"));
    QCOMPARE(MainForm->centralWidget(), static_cast<QWidget *>(MainForm->PageControl1));
    QCOMPARE(MainForm->menuBar(), MainForm->MainMenu1);
    QCOMPARE(MainForm->MainMenu1->objectName(), QString("MainMenu1"));
    QVERIFY(!MainForm->windowIcon().isNull());
    // Only lower bounds are checked, so the window may grow past these sizes without failing.
    QVERIFY(MainForm->minimumWidth() >= 772);
    QVERIFY(MainForm->minimumHeight() >= 526);
}

void MainFormControlsTest::cleanupTestCase()
{
    // MainForm is deleted before the environment and reset to null, so the global no longer points
    // at the freed window.
    delete MainForm;
    MainForm = nullptr;
    delete environment;
}

QTEST_MAIN(MainFormControlsTest)
#include "MainFormControlsTest.moc"
