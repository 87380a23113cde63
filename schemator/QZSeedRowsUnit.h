#pragma once

#include <QString>
#include <vector>

namespace Schemator
{
// The reference rows that the setup tool writes: lists and the statements that insert them.
struct QZCountry
{
    const char *domain;
    const char *country;
};

namespace QZSeedRows
{
const std::vector<QZCountry> &Countries();
const std::vector<const char *> &Currencies();
const std::vector<const char *> &UsStates();

// The default category tree: top-level names, then the children of "Apartments" and of
// "Corporate-Temporary".
const std::vector<const char *> &TopCategories();
const std::vector<const char *> &RoomCategories();
const std::vector<const char *> &CorporateCategories();
extern const char *const roomsParent;
extern const char *const corporateParent;

// Multi-row INSERTs in create column order, ids 1 to n.
QString CountriesStatement(const QString &database);
QString CurrenciesStatement(const QString &database);
QString UsStatesStatement(const QString &database);
// Binds :p_url_base, :p_url_update and :p_url_update_prod.
QString OptionsStatement(const QString &database);
// The addresses of the options rows from the configured web site, ending in "/".
QString UrlBase();

// The Administrator, row 1 of users; binds :p_password (see AdminPasswordHash).
QString AdministratorStatement(const QString &database);
// The SHA-1 of the trimmed initial password, as 40 lower-case hexadecimal digits.
QString AdminPasswordHash(const QString &password);

extern const char *const defaultImageName;
}
}
