#pragma once

#include <QIcon>
#include <QImage>
#include <QStringList>

class QMenu;
class QTreeWidgetItem;
class QZTreeView;

// What the tree tests read of a tree of the main window.
namespace TreeReading
{
// The tree as indented captions (two blanks a level), every node in index order.
QStringList Outline(const QZTreeView *tree);
// The current node's caption ("none" without one), "/", then the selected nodes' in index order.
QString Highlight(const QZTreeView *tree);
// The first node in index order with that caption, or nullptr.
QTreeWidgetItem *Node(const QZTreeView *tree, const QString &text);
// The node with that caption is dragged (the press selects it) and dropped on the node with
// the target's caption, or below the last node when target is empty.
void Drag(QZTreeView *tree, const QString &dragged, const QString &target);
// A click of the left button on the node with that caption, scrolled into sight.
void Click(QZTreeView *tree, const QString &text);
// The tree's menu opened by a right click on the node with the caption over, through the window
// as the window system hands it over, and its entry of that text clicked. The window is shown.
void ChooseFromMenu(QZTreeView *tree, QMenu *menu, const QString &over, const QString &entry);
// The parent's caption of the first node with that caption, then ", last" when it is the parent's
// last child, else ", not last"; "nowhere" for a missing node or one at the top.
QString PlaceOf(const QZTreeView *tree, const QString &text);
// The node's picture as drawn in the given mode.
QImage Picture(const QTreeWidgetItem *node, QIcon::Mode mode = QIcon::Normal);
// Picture index of the main window's tree images.
QImage TreeImage(int index);
}
