/*
 * Reads and drives a QZTreeView in tests. Outline and Highlight turn the nodes, current item and
 * selection into text for comparison. Node finds a node by its first-column text, and Click, Drag,
 * ChooseFromMenu and PlaceOf build on it. Picture and TreeImage render icons at 16 pixels.
 */
#include "tests/support/TreeReading.h"

#include "foundation/MainUnit.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZTreeViewUnit.h"

#include <QMenu>
#include <QWindow>
#include <QtTest>

namespace TreeReading
{
QStringList Outline(const QZTreeView *tree)
{
    QStringList lines;
    for (const QTreeWidgetItem *node : tree->Nodes()) {
        int depth = 0;
        for (const QTreeWidgetItem *above = node->parent(); above; above = above->parent())
            ++depth;
        // Two spaces per ancestor: a grandchild "Paris" becomes "    Paris".
        lines << QString(depth * 2, ' ') + node->text(0);
    }
    return lines;
}

QString Highlight(const QZTreeView *tree)
{
    const QTreeWidgetItem *current = tree->currentItem();
    QStringList selected;
    for (const QTreeWidgetItem *node : tree->Selection())
        selected << node->text(0);
    // For example, current "A" with "A" and "B" selected gives "A/A,B"; with no current item the
    // text starts with "none/".
    return (current ? current->text(0) : QString("none")) + "/" + selected.join(',');
}

QTreeWidgetItem *Node(const QZTreeView *tree, const QString &text)
{
    // The first node in Nodes order with that text wins, so duplicate texts only ever find the
    // first one.
    for (QTreeWidgetItem *node : tree->Nodes())
        if (node->text(0) == text)
            return node;
    return nullptr;
}

void Drag(QZTreeView *tree, const QString &dragged, const QString &target)
{
    if (!dragged.isEmpty())
        tree->setCurrentItem(Node(tree, dragged));
    // With no target, the point falls 10 pixels below the last node's row, on empty space below
    // every row.
    const QRect last = tree->visualItemRect(tree->Nodes().last());
    const QPoint point = target.isEmpty() ? QPoint(last.left() + 2, last.bottom() + 10)
                                          : tree->visualItemRect(Node(tree, target)).center();
    Q_EMIT tree->Dropped(point);
}

void Click(QZTreeView *tree, const QString &text)
{
    QTreeWidgetItem *node = Node(tree, text);
    QVERIFY2(node, qPrintable(text));
    // Scrolled into view first, so that the centre of its rectangle lies inside the viewport.
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

void ChooseFromMenu(QZTreeView *tree, QMenu *menu, const QString &over, const QString &entry)
{
    QTreeWidgetItem *node = Node(tree, over);
    QVERIFY2(node, qPrintable(over));
    tree->scrollToItem(node);
    QWidget *window = tree->window();
    // The press of the right button asks for the menu.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                      tree->viewport()->mapTo(window, tree->visualItemRect(node).center()));
    // The menu may appear only after the click returns, so this waits up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 5000);
    QAction *chosen = nullptr;
    // When several actions share the text, the last one is chosen.
    for (QAction *action : menu->actions())
        if (action->text() == entry)
            chosen = action;
    QVERIFY2(chosen, qPrintable(entry));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 5000);
}

QString PlaceOf(const QZTreeView *tree, const QString &text)
{
    QTreeWidgetItem *node = Node(tree, text);
    if (!node || !node->parent())
        return "nowhere";
    const QTreeWidgetItem *parent = node->parent();
    // For example, the second of three children of "Home" gives "Home, not last"; a top-level node
    // has no parent and gives "nowhere".
    return parent->text(0) + (parent->indexOfChild(node) == parent->childCount() - 1 ? ", last" : ", not last");
}

QImage Picture(const QTreeWidgetItem *node, QIcon::Mode mode)
{
    return node->icon(0).pixmap(16, mode).toImage();
}

QImage TreeImage(int index)
{
    return MainForm->MainTreeImageList->Icon(index).pixmap(16).toImage();
}
}
