#include "foundation/QZTreeReadingUnit.h"

#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZTreeViewUnit.h"
#include "foundation/QZUnreadUnit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QTabWidget>
#include <QTreeWidget>

#include <utility>

namespace
{
class TreeUse : public QObject
{
public:
    TreeUse(QObject *parent, std::function<void()> use_) : QObject(parent), use(std::move(use_)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (IsTurn(event))
            use();
        return QObject::eventFilter(watched, event);
    }

private:
    static bool IsTurn(const QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::ContextMenu:
            return true;
        case QEvent::FocusIn: {
            // A click's focus comes with its press; a window's with a closed message, which
            // would read a failing tree again and again.
            const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
            return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                   || reason == Qt::ShortcutFocusReason;
        }
        default:
            return false;
        }
    }

    std::function<void()> use;
};
}

QZTreeReading::QZTreeReading(QString unread_, std::function<QZPageFill::Page()> pages_)
    : unread(std::move(unread_)), pages(std::move(pages_))
{
}

void QZTreeReading::Read(const QString &scope, QTreeWidget *tree, const std::function<void()> &fill)
{
    read = false;
    const QZPageFill::Page beside = pages ? pages() : QZPageFill::Page();
    try {
        fill();
        read = true;
        QZUnread::Clear(tree);
        QZPageFill::Read(beside);
    } catch (const EOleException &error) {
        QZGuard::Log(scope, error);
        QZUnread::Mark(tree);
        // Their rows are chosen in the tree: until it is read they have none to show.
        QZPageFill::Unread(beside);
        if (told)
            return;
        // What the action still sets off (the menu of a right click) reads no more.
        told = true;
        QZActionFailure::AfterAction([this] { told = false; });
        Unread(unread, QZGuard::MessageOf(error));
    }
}

void QZTreeReading::Unread(const QString &what, const QString &reason)
{
    // A failure told already in this action (a change that could not be saved) says enough.
    if (QZActionFailure::Told())
        return;
    static QStringList trees;
    static QString firstReason;
    if (trees.isEmpty()) {
        firstReason = reason;
        // Told once the action is over, for every tree it could not read.
        QZActionFailure::AfterAction([] {
            const QStringList unread = std::exchange(trees, {});
            if (QZActionFailure::Told())
                return;
            QString subject = unread.first();
            for (qsizetype tree = 1; tree < unread.size(); ++tree)
                subject += " and " + unread.at(tree).left(1).toLower() + unread.at(tree).mid(1);
            QZActionFailure::Tell(subject + " could not be read from the database.\n\n" + firstReason
                                  + (unread.size() == 1 ? "\n\nThe tree is read again when you next use it."
                                                        : "\n\nThe trees are read again when you next use them."));
        });
    }
    if (!trees.contains(what))
        trees << what;
}

bool QZTreeReading::Wanted() const
{
    return !read && !told;
}

void QZTreeReading::ReadAgain(QZTreeView *tree, const std::function<void()> &read)
{
    const QZNodeInfo shown = QZTreeView::Info(tree->currentItem());
    read();
    if (shown.tableName.isEmpty())
        return;
    for (QTreeWidgetItem *node : tree->Nodes()) {
        const QZNodeInfo info = QZTreeView::Info(node);
        if (info.tableName == shown.tableName && info.id == shown.id && info.isItem == shown.isItem) {
            tree->setCurrentItem(node);
            return;
        }
    }
}

void QZTreeReading::Watch(QTreeWidget *tree, QTabWidget *tabs, QWidget *page, std::function<void()> use)
{
    auto *filter = new TreeUse(tree, use);
    tree->installEventFilter(filter);
    tree->viewport()->installEventFilter(filter);
    QObject::connect(tabs, &QTabWidget::currentChanged, tree, [tabs, page, use] {
        if (tabs->currentWidget() == page)
            use();
    });
}
