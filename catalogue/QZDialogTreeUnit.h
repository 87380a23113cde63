#pragma once

#include <QString>

#include <functional>

class QTreeWidgetItem;
class QZTreeView;

// The tree of a catalogue dialog, read whole from the database when the dialog is shown, when
// it is refreshed and after a refusal: one top node, expanded, with what fill hangs below it. A
// reading that fails leaves the tree empty and disabled and is told once for the action as a
// read of what (QZListRead); the next reading that succeeds enables it again.
namespace QZDialogTree
{
// root makes the top node; fill raises when the database cannot be read. True when read.
bool Read(const QString &scope, const QString &what, QZTreeView *tree, const std::function<QTreeWidgetItem *()> &root,
          const std::function<void(QTreeWidgetItem *)> &fill);
}
