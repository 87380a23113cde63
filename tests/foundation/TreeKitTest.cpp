/*
 * Exercises QZTreeView on the small tree of the class comment. The areas checked are lookup by id
 * and table-name prefix, strict ancestry, moving a node, and how current node, selection and
 * change events behave on clicks, keys, focus, deletion and drags. init builds and shows a fresh
 * tree for every test and waits until it is exposed, so item rectangles give real coordinates for
 * the simulated mouse. node maps each unique node text to its item, and cleanup drops it together
 * with the tree. A last test checks that the tree image list gives one icon a different picture in
 * the selected state.
 */
#include "foundation/QZImageListUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/TreeReading.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace
{
// isItem defaults to 1. The group nodes of the test tree pass 0.
QZNodeInfo Info(const QString &table, int id, int isItem = 1)
{
    QZNodeInfo info;
    info.tableName = table;
    info.id = id;
    info.isItem = isItem;
    return info;
}

// What Qt reports of warnings and worse while it lives; other messages pass on.
class WarningTrap
{
public:
    // Installs Trap and keeps the handler it replaces, which the destructor puts back.
    WarningTrap() { previous = qInstallMessageHandler(Trap); }
    ~WarningTrap() { qInstallMessageHandler(previous); }
    // Copying is deleted because a second instance would reinstall the handlers in the wrong
    // order.
    WarningTrap(const WarningTrap &) = delete;
    WarningTrap &operator=(const WarningTrap &) = delete;

    static inline QStringList warnings;

private:
    // Debug and info messages go on to the handler that was there before. Warnings, critical and
    // fatal messages are only collected.
    static void Trap(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg)
            previous(type, context, message);
        else
            warnings << message;
    }

    // Static because Trap is a plain function pointer with no object to hold it.
    static inline QtMessageHandler previous = nullptr;
};

QStringList Texts(const QList<QTreeWidgetItem *> &nodes)
{
    QStringList texts;
    for (const QTreeWidgetItem *node : nodes)
        texts << node->text(0);
    return texts;
}
}

// The tree kit on a small tree, all collapsed:
//   Ana (users 1) / Sub Agents (users 1, group) / Bob (users 2) / Cid (users 3)
//                 / Categories and Products (categories 0, group) / Houses (categories 2) / Flat (products 2)
//                                                                  / Land (categories 3)
class TreeKitTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QZTreeView> tree;
    // Every node text in the test tree is unique, so the text serves as the key.
    QHash<QString, QTreeWidgetItem *> node;

    // Clicks the centre of the node's visible rectangle, which only lands on the node when its
    // ancestors are expanded.
    void Click(const QString &name, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualItemRect(node[name]).center());
    }

    // The tree of the class's comment.
    void Fill()
    {
        QTreeWidgetItem *ana = Add(nullptr, "Ana", Info("users", 1));
        QTreeWidgetItem *sub = Add(ana, "Sub Agents", Info("users", 1, 0));
        Add(Add(sub, "Bob", Info("users", 2)), "Cid", Info("users", 3));
        QTreeWidgetItem *group = Add(ana, "Categories and Products", Info("categories", 0, 0));
        Add(Add(group, "Houses", Info("categories", 2)), "Flat", Info("products", 2));
        Add(group, "Land", Info("categories", 3));
    }

    // Creates the node through QZTreeView::NewNode with an empty icon and puts it under parent or
    // at the top level.
    QTreeWidgetItem *Add(QTreeWidgetItem *parent, const QString &text, const QZNodeInfo &info)
    {
        QTreeWidgetItem *item = QZTreeView::NewNode(text, info, QIcon());
        if (parent)
            parent->addChild(item);
        else
            tree->addTopLevelItem(item);
        node[text] = item;
        return item;
    }

private Q_SLOTS:
    void init()
    {
        tree = std::make_unique<QZTreeView>("TreeView1", true);
        Fill();
        tree->resize(300, 400);
        tree->show();
        // Mouse clicks need the widget on screen, otherwise visualItemRect and the viewport give
        // no usable positions.
        QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
    }

    void cleanup()
    {
        tree.reset();
        node.clear();
    }

    // Nodes walks depth-first in index order and also reaches children of collapsed nodes.
    void nodesInIndexOrderCollapsedOnesIncluded()
    {
        QCOMPARE(Texts(tree->Nodes()), (QStringList{"Ana", "Sub Agents", "Bob", "Cid", "Categories and Products",
                                                    "Houses", "Flat", "Land"}));
    }

    // Ana and Sub Agents both carry users 1, and Ana is found because the search runs in index
    // order. "categ" matches the categories table as a prefix, and id 9 matches nothing, giving an
    // empty text.
    void getNodeById_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("found");
        QTest::newRow("the user: the root before his group") << 1 << "users" << "Ana";
        QTest::newRow("under collapsed parents") << 3 << "users" << "Cid";
        QTest::newRow("same id, other table") << 2 << "products" << "Flat";
        QTest::newRow("group node by id 0") << 0 << "categories" << "Categories and Products";
        QTest::newRow("by the start of the table name") << 2 << "categ" << "Houses";
        QTest::newRow("none") << 9 << "users" << "";
    }

    void getNodeById()
    {
        QFETCH(int, id);
        QFETCH(QString, table);
        QFETCH(QString, found);
        QTreeWidgetItem *result = tree->GetNodeById(id, table);
        // A null result is compared as an empty text, matching the "none" row.
        QCOMPARE(result ? result->text(0) : QString(), found);
    }

    // IsChildNode is strict: a node is not its own child, and a null node on either side gives
    // false.
    void isChildNode_data()
    {
        QTest::addColumn<QString>("ancestor");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("answer");
        QTest::newRow("parent") << "Bob" << "Cid" << true;
        QTest::newRow("grandparent") << "Sub Agents" << "Cid" << true;
        QTest::newRow("root above all") << "Ana" << "Flat" << true;
        QTest::newRow("itself") << "Bob" << "Bob" << false;
        QTest::newRow("child of it") << "Cid" << "Bob" << false;
        QTest::newRow("other branch") << "Houses" << "Cid" << false;
        QTest::newRow("the root has no parent") << "Bob" << "Ana" << false;
        QTest::newRow("absent node") << "" << "Cid" << false;
        QTest::newRow("absent other") << "Bob" << "" << false;
    }

    void isChildNode()
    {
        QFETCH(QString, ancestor);
        QFETCH(QString, other);
        QFETCH(bool, answer);
        QCOMPARE(QZTreeView::IsChildNode(node.value(ancestor), node.value(other)), answer);
    }

    // Only the programmatic select fires the change signal. MoveNode then appends Houses as Cid's
    // last child without another signal. Houses keeps its expansion, its child Flat and its
    // current and selected state, and Cid gets expanded.
    void aProgrammaticSelectFiresTheChangeAMoveDoesNot()
    {
        QSignalSpy changes(tree.get(), &QTreeWidget::currentItemChanged);
        tree->setCurrentItem(node["Houses"]);
        QCOMPARE(changes.count(), 1);
        node["Cid"]->setSelected(true);
        node["Houses"]->setExpanded(true);

        tree->MoveNode(node["Houses"], node["Cid"]);

        QCOMPARE(changes.count(), 1);
        QCOMPARE(node["Houses"]->parent(), node["Cid"]);
        QCOMPARE(node["Cid"]->indexOfChild(node["Houses"]), node["Cid"]->childCount() - 1);
        QVERIFY(node["Cid"]->isExpanded());
        QVERIFY(node["Houses"]->isExpanded());
        QCOMPARE(node["Flat"]->parent(), node["Houses"]);
        QCOMPARE(tree->currentItem(), node["Houses"]);
        QCOMPARE(Texts(tree->Selection()), (QStringList{"Cid", "Houses"}));
    }

    // A node that leaves the tree while it, or a node below it, is current takes the current node
    // and the whole selection with it, and the change event tells that no node is current; one
    // that goes from beside the current node leaves both.
    void aNodeThatGoesTakesTheCurrentNodeWithIt_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("selected");   // selected besides the current node
        QTest::addColumn<QString>("going");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("changes");
        // The after column reads current node, slash, then the selected nodes in index order.
        // "none/" means no node is current and none is selected.
        QTest::newRow("the current node, the last of its parent") << "Land" << "Cid" << "Land" << "none/" << 1;
        QTest::newRow("the current node, with one below it") << "Houses" << "" << "Houses" << "none/" << 1;
        QTest::newRow("the node above the current one") << "Flat" << "Cid" << "Houses" << "none/" << 1;
        QTest::newRow("a node beside it") << "Land" << "Flat" << "Bob" << "Land/Flat,Land" << 0;
    }

    void aNodeThatGoesTakesTheCurrentNodeWithIt()
    {
        QFETCH(QString, current);
        QFETCH(QString, selected);
        QFETCH(QString, going);
        QFETCH(QString, after);
        QFETCH(int, changes);
        // Expanding everything first gives every node a visible rectangle, whatever the row.
        tree->expandAll();
        tree->setCurrentItem(node[current]);
        if (!selected.isEmpty())
            node[selected]->setSelected(true);
        QSignalSpy spy(tree.get(), &QTreeWidget::currentItemChanged);

        // take removes the entry before the delete, so the map holds no pointer to the freed item.
        // Deleting a QTreeWidgetItem also takes it out of its tree.
        delete node.take(going);

        QCOMPARE(TreeReading::Highlight(tree.get()), after);
        QCOMPARE(spy.count(), changes);
        if (changes > 0)
            QCOMPARE(spy.first().first().value<QTreeWidgetItem *>(), nullptr);
    }

    // Qt would make the first node current, unselected, when the focus comes into a tree filled
    // afresh.
    void theFocusComingInMakesNoNodeCurrent()
    {
        // The window must be active for the later setFocus to give the tree focus.
        tree->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tree.get()));
        tree->clearFocus();
        // Clearing and refilling makes the tree a freshly filled one, the case in which Qt would
        // otherwise pick the first node.
        tree->clear();
        Fill();
        QSignalSpy spy(tree.get(), &QTreeWidget::currentItemChanged);
        tree->setFocus(Qt::TabFocusReason);
        QVERIFY(tree->hasFocus());
        QCOMPARE(TreeReading::Highlight(tree.get()), QString("none/"));
        QCOMPARE(spy.count(), 0);
    }

    // A click on the node that is current already is told, since the change event does not fire;
    // a click that makes a node current, or takes it out of the selection, is not.
    void aClickOnTheCurrentNodeIsTold()
    {
        // First click: change event, no CurrentClicked. Second click on Ana: no change, one
        // CurrentClicked. A control click only deselects and is not told. A plain click then
        // reselects Ana and is told, giving two.
        QSignalSpy changes(tree.get(), &QTreeWidget::currentItemChanged);
        QSignalSpy clicks(tree.get(), &QZTreeView::CurrentClicked);
        Click("Ana");
        QCOMPARE(changes.count(), 1);
        QCOMPARE(clicks.count(), 0);
        Click("Ana");
        QCOMPARE(changes.count(), 1);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().first().value<QTreeWidgetItem *>(), node["Ana"]);
        Click("Ana", Qt::ControlModifier);
        QCOMPARE(TreeReading::Highlight(tree.get()), QString("Ana/"));
        QCOMPARE(clicks.count(), 1);
        // Selected again, still without a change event.
        Click("Ana");
        QCOMPARE(TreeReading::Highlight(tree.get()), QString("Ana/Ana"));
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(changes.count(), 1);
    }

    // An owner that cannot show the node a click or a key made current asks for no selection: the
    // click or key ends with no node current and none selected, although Qt selects the node after
    // the change event; the next click selects as ever.
    void noSelectionAskedForDuringAClickOrAKey_data()
    {
        QTest::addColumn<QString>("selected");   // selected besides the current Flat
        QTest::addColumn<QString>("how");
        QTest::newRow("a click") << "" << "click";
        QTest::newRow("a click on a node selected with others") << "Land" << "click";
        QTest::newRow("a shift click") << "" << "shift click";
        QTest::newRow("the key Down") << "" << "Down";
        QTest::newRow("a select by the program") << "" << "program";
    }

    void noSelectionAskedForDuringAClickOrAKey()
    {
        QFETCH(QString, selected);
        QFETCH(QString, how);
        tree->expandAll();
        tree->setCurrentItem(node["Flat"]);
        if (!selected.isEmpty())
            node[selected]->setSelected(true);
        // Stands for an owner that cannot show Land, and asks for no selection as soon as Land
        // becomes current.
        connect(tree.get(), &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
            if (current == node["Land"])
                tree->SelectNone();
        });
        tree->setFocus();
        if (how == "click")
            Click("Land");
        else if (how == "shift click")
            Click("Land", Qt::ShiftModifier);
        else if (how == "Down")
            QTest::keyClick(tree.get(), Qt::Key_Down);
        else
            tree->setCurrentItem(node["Land"]);
        QCOMPARE(TreeReading::Highlight(tree.get()), QString("none/"));

        // A move of the mouse over the tree is no click.
        QTest::mouseMove(tree->viewport(), tree->visualItemRect(node["Houses"]).center());
        tree->setCurrentItem(node["Cid"]);
        QTest::mouseMove(tree->viewport(), tree->visualItemRect(node["Flat"]).center());
        QCOMPARE(TreeReading::Highlight(tree.get()), QString("Cid/Cid"));
        Click("Houses");
        QCOMPARE(TreeReading::Highlight(tree.get()), QString("Houses/Houses"));
    }

    // Selected returns the current node only while that node is selected, and null otherwise.
    void theSelectedNodeIsTheCurrentOneWhenSelected()
    {
        QCOMPARE(tree->Selected(), nullptr);
        tree->setCurrentItem(node["Land"]);
        QCOMPARE(tree->Selected(), node["Land"]);
        node["Land"]->setSelected(false);
        QCOMPARE(tree->Selected(), nullptr);
    }

    void theSelectionInIndexOrder()
    {
        for (const char *name : {"Land", "Cid", "Ana"})
            node[name]->setSelected(true);
        // Selection follows index order, not the order the nodes were selected in.
        QCOMPARE(Texts(tree->Selection()), (QStringList{"Ana", "Cid", "Land"}));
    }

    void aRightClickKeepsTheSelection()
    {
        node["Ana"]->setExpanded(true);
        tree->setCurrentItem(node["Sub Agents"]);
        const QRect other = tree->visualItemRect(node["Categories and Products"]);
        // The right click lands on another node, yet the current node and the selection stay.
        // NodeAt still reports the node under the point, so a context menu can use it.
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, other.center());
        QCOMPARE(tree->currentItem(), node["Sub Agents"]);
        QCOMPARE(Texts(tree->Selection()), QStringList{"Sub Agents"});
        QCOMPARE(tree->NodeAt(other.center()), node["Categories and Products"]);
        // The same click with the left button does select there.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, other.center());
        QCOMPARE(Texts(tree->Selection()), QStringList{"Categories and Products"});
    }

    // A node dragged with the mouse: the drag starts and ends, and Qt has nothing to say about
    // what it carries.
    void aDragPrintsNoWarning()
    {
        node["Ana"]->setExpanded(true);
        const QPoint from = tree->visualItemRect(node["Sub Agents"]).center();
        const QPoint to = tree->visualItemRect(node["Categories and Products"]).center();
        QSignalSpy started(tree.get(), &QZTreeView::DragStarted);
        QSignalSpy ended(tree.get(), &QZTreeView::DragEnded);
        WarningTrap::warnings.clear();
        {
            const WarningTrap trap;
            QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, from);
            QTest::mouseMove(tree->viewport(), from + QPoint(0, 2));
            QTest::mouseMove(tree->viewport(), to);
            QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, to);
        }
        QCOMPARE(started.count(), 1);
        QCOMPARE(ended.count(), 1);
        QVERIFY2(WarningTrap::warnings.isEmpty(), qPrintable(WarningTrap::warnings.join('\n')));
    }

    void aCategoryShowsItsSelectedPictureWhileSelected()
    {
        const QZImageList images("MainTreeImageList", QZPictures::Tree());
        // One icon built from pictures 3 and 4: picture 3 in the normal mode, picture 4 in the
        // selected mode, which the comparisons confirm.
        const QIcon icon = images.Icon(3, 4);
        const QImage normal = icon.pixmap(16, QIcon::Normal).toImage();
        const QImage selected = icon.pixmap(16, QIcon::Selected).toImage();
        QCOMPARE(normal, images.Icon(3).pixmap(16).toImage());
        QCOMPARE(selected, images.Icon(4).pixmap(16).toImage());
        QVERIFY(normal != selected);
    }
};

// Creates the QApplication and runs the slots with init and cleanup around each. The moc include
// serves the Q_OBJECT class declared here.
QTEST_MAIN(TreeKitTest)
#include "TreeKitTest.moc"
