#pragma once

#include <QIcon>
#include <QList>

// The program's own pictures, painted when asked for: the program icon and the contents of
// the main window's three picture lists.
namespace QZPictures
{
QIcon Program();

// The pictures of both trees, by the indexes the trees use: 0 group, 1 agent of rank
// Administrator, 2 agent of rank User, 3 category, 4 selected category, 5 Seller, 6 Buyer,
// 7 Offer for Rent, 8 Ask to Rent.
QList<QIcon> Tree();

// The twelve pictures of the dialogs' trees, each followed by the same marked inactive (a red
// prohibition badge): for agents an Administrator and a User, for categories a folder and an
// open folder; then for both a house (Seller), banknotes (Buyer), a white house (Offer for
// Rent) and a dollar sign (Ask to Rent).
QList<QIcon> AgentsDialogTree();
QList<QIcon> CategoriesDialogTree();
// The agents administration dialog's tree pictures: 0 Administrator, 1 inactive Administrator,
// 2 group, 3 User, 4 inactive User.
QList<QIcon> AgentStates();

enum Tab
{
    TabHouse, TabExchange, TabDocument, TabSearch, TabAgent, TabFolder, TabProduct, TabContacts,
    TabDetails, TabFinalized, TabOffers, TabCalculator
};
QList<QIcon> Tabs();

enum Menu
{
    MenuTray, MenuExit, MenuAgents, MenuCategories, MenuAssign, MenuContacts, MenuPrint, MenuTaxes,
    MenuCalculator, MenuEquation, MenuServer, MenuHelp, MenuAbout, MenuRefresh, MenuAdd, MenuDelete,
    MenuEdit, MenuDetails, MenuImages, MenuSave, MenuDeactivate, MenuSelectAll, MenuProductType, MenuActivate
};
QList<QIcon> Menus();
}
