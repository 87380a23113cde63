/*
 * Produces the seed rows that new tables receive and the INSERT statements that write them.
 * Countries, currencies and US states are numbered from 1 in list order. The options and
 * administrator rows are fixed text with named placeholders (:p_url_base, :p_password and others)
 * that must be bound before execution. Each statement goes through InsertInto or
 * QZSchema::QualifiedName, so the database name is checked there. The category lists, UrlBase and
 * AdminPasswordHash give callers the values that sit beside these statements.
 */
#include "schemator/QZSeedRowsUnit.h"

#include "platform/settings/Settings.h"
#include "schemator/QZSchemaUnit.h"

#include <QCryptographicHash>
#include <QStringList>

namespace Schemator
{
namespace
{
// Each entry pairs a two-letter code with a name. A row's id is its position plus one, so
// reordering or inserting entries renumbers every later country. Repeated names such as "Congo" or
// "Korea" still get distinct ids because the id comes from position.
const std::vector<QZCountry> countries{
    {"ac", "Ascension Island"},
    {"ad", "Andorra"},
    {"ae", "United Arab Emirates"},
    {"af", "Afghanistan"},
    {"ag", "Antigua and Barbuda"},
    {"ai", "Anguilla"},
    {"al", "Albania"},
    {"am", "Armenia"},
    {"an", "Netherlands Antilles"},
    {"ao", "Angola"},
    {"aq", "Antarctica"},
    {"ar", "Argentina"},
    {"as", "American Samoa"},
    {"at", "Austria"},
    {"au", "Australia"},
    {"aw", "Aruba"},
    {"ax", "Aland Islands"},
    {"az", "Azerbaijan"},
    {"ba", "Bosnia and Herzegovina"},
    {"bb", "Barbados"},
    {"bd", "Bangladesh"},
    {"be", "Belgium"},
    {"bf", "Burkina Faso"},
    {"bg", "Bulgaria"},
    {"bh", "Bahrain"},
    {"bi", "Burundi"},
    {"bj", "Benin"},
    {"bm", "Bermuda"},
    {"bn", "Brunei Darussalam"},
    {"bo", "Bolivia"},
    {"br", "Brazil"},
    {"bs", "Bahamas"},
    {"bt", "Bhutan"},
    {"bv", "Bouvet Island"},
    {"bw", "Botswana"},
    {"by", "Belarus"},
    {"bz", "Belize"},
    {"ca", "Canada"},
    {"cc", "Cocos (Keeling) Islands"},
    {"cd", "Congo"},
    {"cf", "Central African Republic"},
    {"cg", "Congo"},
    {"ch", "Switzerland"},
    {"ci", "Cote d'Ivoire"},
    {"ck", "Cook Islands"},
    {"cl", "Chile"},
    {"cm", "Cameroon"},
    {"cn", "China"},
    {"co", "Colombia"},
    {"cr", "Costa Rica"},
    {"cu", "Cuba"},
    {"cv", "Cape Verde"},
    {"cx", "Christmas Island"},
    {"cy", "Cyprus"},
    {"cz", "Czech Republic"},
    {"de", "Germany"},
    {"dj", "Djibouti"},
    {"dk", "Denmark"},
    {"dm", "Dominica"},
    {"do", "Dominican Republic"},
    {"dz", "Algeria"},
    {"ec", "Ecuador"},
    {"ee", "Estonia"},
    {"eg", "Egypt"},
    {"eh", "Western Sahara"},
    {"er", "Eritrea"},
    {"es", "Spain"},
    {"et", "Ethiopia"},
    {"fi", "Finland"},
    {"fj", "Fiji"},
    {"fk", "Falkland Islands (Malvinas)"},
    {"fm", "Micronesia"},
    {"fo", "Faroe Islands"},
    {"fr", "France"},
    {"ga", "Gabon"},
    {"gb", "United Kingdom"},
    {"gd", "Grenada"},
    {"ge", "Georgia"},
    {"gf", "French Guiana"},
    {"gg", "Guernsey"},
    {"gh", "Ghana"},
    {"gi", "Gibraltar"},
    {"gl", "Greenland"},
    {"gm", "Gambia"},
    {"gn", "Guinea"},
    {"gp", "Guadeloupe"},
    {"gq", "Equatorial Guinea"},
    {"gr", "Greece"},
    {"gs", "South Georgia and the South Sandwich Islands"},
    {"gt", "Guatemala"},
    {"gu", "Guam"},
    {"gw", "Guinea-Bissau"},
    {"gy", "Guyana"},
    {"hk", "Hong Kong"},
    {"hm", "Heard and McDonald Islands"},
    {"hn", "Honduras"},
    {"hr", "Croatia/Hrvatska"},
    {"ht", "Haiti"},
    {"hu", "Hungary"},
    {"id", "Indonesia"},
    {"ie", "Ireland"},
    {"il", "Israel"},
    {"im", "Isle of Man"},
    {"in", "India"},
    {"io", "British Indian Ocean Territory"},
    {"iq", "Iraq"},
    {"ir", "Iran"},
    {"is", "Iceland"},
    {"it", "Italy"},
    {"je", "Jersey"},
    {"jm", "Jamaica"},
    {"jo", "Jordan"},
    {"jp", "Japan"},
    {"ke", "Kenya"},
    {"kg", "Kyrgyzstan"},
    {"kh", "Cambodia"},
    {"ki", "Kiribati"},
    {"km", "Comoros"},
    {"kn", "Saint Kitts and Nevis"},
    {"kp", "Korea"},
    {"kr", "Korea"},
    {"kw", "Kuwait"},
    {"ky", "Cayman Islands"},
    {"kz", "Kazakhstan"},
    {"la", "Lao People's Democratic Republic"},
    {"lb", "Lebanon"},
    {"lc", "Saint Lucia"},
    {"li", "Liechtenstein"},
    {"lk", "Sri Lanka"},
    {"lr", "Liberia"},
    {"ls", "Lesotho"},
    {"lt", "Lithuania"},
    {"lu", "Luxembourg"},
    {"lv", "Latvia"},
    {"ly", "Libyan Arab Jamahiriya"},
    {"ma", "Morocco"},
    {"mc", "Monaco"},
    {"md", "Moldova"},
    {"me", "Montenegro"},
    {"mg", "Madagascar"},
    {"mh", "Marshall Islands"},
    {"mk", "Macedonia"},
    {"ml", "Mali"},
    {"mm", "Myanmar"},
    {"mn", "Mongolia"},
    {"mo", "Macao"},
    {"mp", "Northern Mariana Islands"},
    {"mq", "Martinique"},
    {"mr", "Mauritania"},
    {"ms", "Montserrat"},
    {"mt", "Malta"},
    {"mu", "Mauritius"},
    {"mv", "Maldives"},
    {"mw", "Malawi"},
    {"mx", "Mexico"},
    {"my", "Malaysia"},
    {"mz", "Mozambique"},
    {"na", "Namibia"},
    {"nc", "New Caledonia"},
    {"ne", "Niger"},
    {"nf", "Norfolk Island"},
    {"ng", "Nigeria"},
    {"ni", "Nicaragua"},
    {"nl", "Netherlands"},
    {"no", "Norway"},
    {"np", "Nepal"},
    {"nr", "Nauru"},
    {"nu", "Niue"},
    {"nz", "New Zealand"},
    {"om", "Oman"},
    {"pa", "Panama"},
    {"pe", "Peru"},
    {"pf", "French Polynesia"},
    {"pg", "Papua New Guinea"},
    {"ph", "Philippines"},
    {"pk", "Pakistan"},
    {"pl", "Poland"},
    {"pm", "Saint Pierre and Miquelon"},
    {"pn", "Pitcairn Island"},
    {"pr", "Puerto Rico"},
    {"ps", "Palestinian Territory"},
    {"pt", "Portugal"},
    {"pw", "Palau"},
    {"py", "Paraguay"},
    {"qa", "Qatar"},
    {"re", "Reunion Island"},
    {"ro", "Romania"},
    {"rs", "Serbia"},
    {"ru", "Russian Federation"},
    {"rw", "Rwanda"},
    {"sa", "Saudi Arabia"},
    {"sb", "Solomon Islands"},
    {"sc", "Seychelles"},
    {"sd", "Sudan"},
    {"se", "Sweden"},
    {"sg", "Singapore"},
    {"sh", "Saint Helena"},
    {"si", "Slovenia"},
    {"sj", "Svalbard and Jan Mayen Islands"},
    {"sk", "Slovak Republic"},
    {"sl", "Sierra Leone"},
    {"sm", "San Marino"},
    {"sn", "Senegal"},
    {"so", "Somalia"},
    {"sr", "Suriname"},
    {"st", "Sao Tome and Principe"},
    {"sv", "El Salvador"},
    {"sy", "Syrian Arab Republic"},
    {"sz", "Swaziland"},
    {"tc", "Turks and Caicos Islands"},
    {"td", "Chad"},
    {"tf", "French Southern Territories"},
    {"tg", "Togo"},
    {"th", "Thailand"},
    {"tj", "Tajikistan"},
    {"tk", "Tokelau"},
    {"tl", "Timor-Leste"},
    {"tm", "Turkmenistan"},
    {"tn", "Tunisia"},
    {"to", "Tonga"},
    {"tp", "East Timor"},
    {"tr", "Turkey"},
    {"tt", "Trinidad and Tobago"},
    {"tv", "Tuvalu"},
    {"tw", "Taiwan"},
    {"tz", "Tanzania"},
    {"ua", "Ukraine"},
    {"ug", "Uganda"},
    {"uk", "United Kingdom"},
    {"um", "United States Minor Outlying Islands"},
    {"us", "United States"},
    {"uy", "Uruguay"},
    {"uz", "Uzbekistan"},
    {"va", "Holy See (Vatican City State)"},
    {"vc", "Saint Vincent and the Grenadines"},
    {"ve", "Venezuela"},
    {"vg", "Virgin Islands"},
    {"vi", "Virgin Islands"},
    {"vn", "Vietnam"},
    {"vu", "Vanuatu"},
    {"wf", "Wallis and Futuna Islands"},
    {"ws", "Samoa"},
    {"ye", "Yemen"},
    {"yt", "Mayotte"},
    {"yu", "Yugoslavia"},
    {"za", "South Africa"},
    {"zm", "Zambia"},
    {"zw", "Zimbabwe"},
};

// Inserted in this order by NamesStatement, so "Baht" gets id 1 and "Balboa" id 2; reordering
// changes the ids.
const std::vector<const char *> currencies{
    "Baht", "Balboa", "Bolivar", "Cedi", "Dinar", "Dirham", "Dollar", "Dong", "Escudo", "Euro", "Forint",
    "Franc", "Guilder", "Koruna", "Krona", "Krone", "Kroon", "Kuna", "Kyat", "Lempira", "Leu", "Lilangeni",
    "Lira", "Litas", "Loti", "Mark", "Markka", "Marks", "New Dollar", "New Lira", "New Shekel", "Ngultrum",
    "Nuevo Sol", "Peseta", "Peso", "Pound", "Quetzal", "Rand", "Real", "Rial", "Ringgit", "Ruble", "Rupee",
    "Rupiah", "Schilling", "Won", "Yen", "Yuan Renminbi", "Zloty",
};

// Written to the usstates table the same way as the currencies, with ids following list order
// starting at 1 for "Alabama".
const std::vector<const char *> usStates{
    "Alabama", "Alaska", "Arizona", "Arkansas", "California", "Colorado", "Connecticut", "Delaware",
    "Florida", "Georgia", "Hawaii", "Idaho", "Illinois", "Indiana", "Iowa", "Kansas", "Kentucky", "Louisiana",
    "Maine", "Maryland", "Massachusetts", "Michigan", "Minnesota", "Mississippi", "Missouri", "Montana",
    "Nebraska", "Nevada", "New Hampshire", "New Jersey", "New Mexico", "New York", "North Carolina",
    "North Dakota", "Ohio", "Oklahoma", "Oregon", "Pennsylvania", "Rhode Island", "South Carolina",
    "South Dakota", "Tennessee", "Texas", "Utah", "Vermont", "Virginia", "Washington", "West Virginia",
    "Wisconsin", "Wyoming",
};

// Two country names hold an apostrophe: those are written in double quotes.
QString Literal(const QString &text)
{
    // No escaping is done inside the text; only the choice of outer quote changes. "Chile" becomes
    // 'Chile', while "Cote d'Ivoire" becomes "Cote d'Ivoire" in double quotes.
    return text.contains('\'') ? "\"" + text + "\"" : "'" + text + "'";
}

// Builds a single multi-row INSERT with no column list, so every row tuple must supply all columns
// in the table's own order. Rows must already be parenthesised tuples; they are only joined with
// commas.
QString InsertInto(const QString &database, const char *table, const QStringList &rows)
{
    return "INSERT INTO " + QZSchema::QualifiedName(database, table) + " VALUES " + rows.join(",");
}

// Shared by the currency and US state tables, whose rows are just an id and a name.
QString NamesStatement(const QString &database, const char *table, const std::vector<const char *> &names)
{
    QStringList rows;
    // Ids are 1-based: index 0 "Baht" becomes (1,'Baht').
    for (size_t index = 0; index < names.size(); ++index)
        rows << QString("(%1,%2)").arg(index + 1).arg(Literal(names[index]));
    return InsertInto(database, table, rows);
}
}

namespace QZSeedRows
{
// Also the first entry of TopCategories, so both uses share one pointer and cannot drift apart.
const char *const roomsParent = "Apartments";
// Also listed in TopCategories as its fifteenth entry, through the same pointer.
const char *const corporateParent = "Corporate-Temporary";
const char *const defaultImageName = "no_image.gif";

// These accessors return the file-local lists by reference, so callers see the same order the
// INSERT statements number from.
const std::vector<QZCountry> &Countries() { return countries; }
const std::vector<const char *> &Currencies() { return currencies; }
const std::vector<const char *> &UsStates() { return usStates; }

const std::vector<const char *> &TopCategories()
{
    // A function-local static built on the first call; later calls return the same vector, so the
    // order is stable for the life of the program.
    static const std::vector<const char *> names{
        roomsParent, "Duplex", "Triplex", "Townhouse-Condo", "Single Family Home", "Villas", "Leaseholder",
        "Foreclosures", "Manufactured Homes", "New Homes", "Lots & Acreage", "Land", "Farm", "Ranch", corporateParent,
        "Freehold Properties", "Hotels", "Rent", "Room for Rent", "Vacation Rental-Timeshare",
        "Potential Renter or Roommate", "Other"};
    return names;
}

const std::vector<const char *> &RoomCategories()
{
    // A fixed list of five names kept as a function-local static like the other category lists.
    static const std::vector<const char *> names{"1 Room", "2 Rooms", "3 Rooms", "4 Rooms", "5+ Rooms"};
    return names;
}

const std::vector<const char *> &CorporateCategories()
{
    // Same pattern as RoomCategories: five names built once on the first call.
    static const std::vector<const char *> names{"Commercial", "Residential", "Warehouses", "Offices", "Industrial"};
    return names;
}

QString CountriesStatement(const QString &database)
{
    QStringList rows;
    for (size_t index = 0; index < countries.size(); ++index)
        rows << QString("(%1,%2,%3)").arg(index + 1).arg(Literal(countries[index].domain), Literal(countries[index].country));
    return InsertInto(database, "countries", rows);
}

QString CurrenciesStatement(const QString &database)
{
    // Uses the shared id-and-name layout, so the currency table is expected to hold exactly those
    // two columns.
    return NamesStatement(database, "currency", currencies);
}

QString UsStatesStatement(const QString &database)
{
    // Same two-column layout as currencies, written to the usstates table.
    return NamesStatement(database, "usstates", usStates);
}

QString OptionsStatement(const QString &database)
{
    // Rows ids 2 to 4 carry :p_url_base, :p_url_update and :p_url_update_prod unquoted as bind
    // placeholders. The statement is only runnable after the caller binds those names; the other
    // values are literal strings.
    return InsertInto(database, "options",
                      {"(1,1,'version','20070926','last update version')",
                       "(2,1,'url_base',:p_url_base,'Base URL for general purpose.')",
                       "(3,1,'url_update',:p_url_update,'Update URL')",
                       "(4,1,'url_update_prod',:p_url_update_prod,'Update URL for product')",
                       "(5,1,'interval_ads_popup_window','3600000',"
                       "'The interval is specified in miliseconds 1 800 000 miliseconds = 30 minutes')"});
}

QString UrlBase()
{
    QString base = Settings::UrlBase().trimmed();
    if (!base.endsWith('/'))
        base += '/';
    return base;
}

QString AdministratorStatement(const QString &database)
{
    // One fixed row for the users table with id 1; every text column is a literal except
    // :p_password, which is left for binding. The value count must match the users column order,
    // since no column list is given.
    return "INSERT INTO " + QZSchema::QualifiedName(database, "users")
           + " VALUES (1,0,1,0,1,'Administrator',:p_password,'Administrator','Administrator','Administrator',"
             "'Administrator','Admi','Administrator','Administrator','000-000-000-0000','000-000-000-0000',"
             "'000-000-000-0000','Administrator','2007-09-13 11:52:51','2007-09-13 08:52:51','Administrator',"
             "'Administrator','/1/')";
}

QString AdminPasswordHash(const QString &password)
{
    // Trims the password, encodes it as UTF-8, takes its SHA-1 digest and returns 40 lowercase hex
    // characters. Because of the trim, " secret " and "secret" produce the same hash, and an empty
    // password still hashes rather than failing.
    return QString::fromLatin1(
        QCryptographicHash::hash(password.trimmed().toUtf8(), QCryptographicHash::Sha1).toHex());
}
}
}
