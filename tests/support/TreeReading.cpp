#include "tests/support/TreeReading.h"

#include "foundation/MainUnit.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZTreeViewUnit.h"

namespace TreeReading
{
QStringList Outline(const QZTreeView *tree)
{
    QStringList lines;
    for (const QTreeWidgetItem *node : tree->Nodes()) {
        int depth = 0;
        for (const QTreeWidgetItem *above = node->parent(); above; above = above->parent())
            ++depth;
        lines << QString(depth * 2, ' ') + node->text(0);
    }
    return lines;
}

QTreeWidgetItem *Node(const QZTreeView *tree, const QString &text)
{
    for (QTreeWidgetItem *node : tree->Nodes())
        if (node->text(0) == text)
            return node;
    return nullptr;
}

QString PlaceOf(const QZTreeView *tree, const QString &text)
{
    QTreeWidgetItem *node = Node(tree, text);
    if (!node || !node->parent())
        return "nowhere";
    const QTreeWidgetItem *parent = node->parent();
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
