#pragma once

#include "foundation/QZPageFillUnit.h"

#include <QString>

#include <functional>

class QTabWidget;
class QTreeWidget;
class QZTreeView;
class QWidget;

// A tree that its controller reads whole from the database, with the pages beside it that show
// the rows of its nodes. A reading that fails leaves the tree empty and greyed (QZUnread), and its
// pages, which show no row then, greyed with it (QZPageFill), and tells the user what could not be
// read; the tree is read again when he next turns to it. A reading that succeeds leaves both
// usable. One action of his tells the failure once, however many readings it sets off (a tab
// switch that also moves the focus into the tree, a right click that also asks for the menu), and
// once for all trees it could not read, when it is over; nothing more after a failure that was
// told already in the same action.
class QZTreeReading
{
public:
    // unread: what the tree shows, which could not be read ("The transactions"); pages: the pages
    // beside it, asked for at each reading (the window is made after the controller).
    explicit QZTreeReading(QString unread, std::function<QZPageFill::Page()> pages = {});

    // Runs fill, which fills tree or raises; the caller has emptied the pages. A database failure
    // is logged under scope and told, and leaves the tree and its pages unread, to be read again;
    // any other failure passes.
    void Read(const QString &scope, QTreeWidget *tree, const std::function<void()> &fill);
    // The last reading failed, and no failure was told during the action under way.
    bool Wanted() const;

    // Reads tree again through read (which empties it and its pages, then fills it), and makes the
    // node that was current the current one again when it is still there, so that its page is
    // read again too.
    static void ReadAgain(QZTreeView *tree, const std::function<void()> &read);

    // Calls use each time the user turns to the tree: a mouse button pressed in it, its menu
    // asked for, the keyboard focus moved into it, or the page that holds it chosen in tabs.
    // The focus that comes back with its window (a message closed, a menu gone) is no turn to it.
    // A greyed tree takes no focus, but a press or a menu asked for over it comes here first, and
    // goes on to the tree when use has read it.
    static void Watch(QTreeWidget *tree, QTabWidget *tabs, QWidget *page, std::function<void()> use);

private:
    static void Unread(const QString &what, const QString &reason);

    QString unread;
    std::function<QZPageFill::Page()> pages;
    bool read = false;
    bool told = false;
};
