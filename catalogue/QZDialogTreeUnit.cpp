#include "catalogue/QZDialogTreeUnit.h"

#include "foundation/QZListReadUnit.h"
#include "foundation/QZTreeViewUnit.h"

#include <memory>

namespace QZDialogTree
{
bool Read(const QString &scope, const QString &what, QZTreeView *tree, const std::function<QTreeWidgetItem *()> &root,
          const std::function<void(QTreeWidgetItem *)> &fill)
{
    return QZListRead::Fill(scope, what, tree, [&] {
        tree->clear();
        // A failed reading takes the nodes made so far with it; the tree takes the whole at once.
        std::unique_ptr<QTreeWidgetItem> top(root());
        fill(top.get());
        tree->addTopLevelItem(top.get());
        top.release()->setExpanded(true);
    });
}
}
