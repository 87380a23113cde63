/*
 * Describes all twenty tables as data, built once, and turns a definition into MySQL text.
 * CreateStatement writes a new table with each column's type and default verbatim.
 * UpgradeStatement rewrites an existing table to the target layout: types are uppercased with a
 * latin1 character set on text columns, quotes are stripped from integer defaults, columns are
 * ordered, and keys are re-added. AddColumnStatement adds one column from raw text. Both statement
 * builders name keys by their position in the key list, with PRIMARY at 0 and Index_n after it, so
 * reordering a list renames its indexes. A definition's target lists, when not empty, replace its
 * columns or keys for the upgrade only.
 */
#include "schemator/QZSchemaUnit.h"

#include "platform/errors/Exception.h"
#include "schemator/QZIdentifierUnit.h"

#include <QStringList>

namespace Schemator
{
namespace
{
// Read as the third field of each column initializer below, after name and type.
constexpr bool NotNull = true;
constexpr bool Null = false;
using K = QZKeyKind;

// "auto_increment" in the default slot is a marker, not a value. CreateColumn writes it as
// auto_increment, UpgradeDefault as DEFAULT NULL AUTO_INCREMENT, and FillValue treats it as no
// default.
const QZColumnDef id{"id", "int(10) unsigned", NotNull, "auto_increment", nullptr};

// The person columns of owner_details and trans_owner_details.
const std::vector<QZColumnDef> ownerColumns{
    id,
    {"product_id", "int(10) unsigned", NotNull, nullptr, "Parent agent id"},
    {"firstname", "varchar(64)", Null, "NULL", nullptr},
    {"middlename", "varchar(64)", Null, "NULL", nullptr},
    {"lastname", "varchar(64)", Null, "NULL", nullptr},
    {"cnp", "varchar(64)", Null, "NULL", nullptr},
    {"seria", "varchar(4)", Null, "NULL", nullptr},
    {"seria_number", "varchar(64)", Null, "NULL", nullptr},
    {"social_security_number", "varchar(64)", Null, "NULL", nullptr},
    {"country", "varchar(64)", Null, "NULL", nullptr},
    {"state", "varchar(64)", Null, "NULL", nullptr},
    {"city", "varchar(64)", Null, "NULL", nullptr},
    {"district", "varchar(64)", Null, "NULL", nullptr},
    {"street_name", "varchar(64)", Null, "NULL", nullptr},
    {"street_number", "varchar(8)", Null, "NULL", nullptr},
    {"apartment_number", "varchar(8)", Null, "NULL", nullptr},
    {"block_number", "varchar(8)", Null, "NULL", nullptr},
    {"address_details", "varchar(256)", Null, "NULL", nullptr},
    {"homephone", "varchar(16)", Null, "NULL", nullptr},
    {"officephone", "varchar(16)", Null, "NULL", nullptr},
    {"mobilephone", "varchar(16)", Null, "NULL", nullptr},
    {"email", "varchar(128)", Null, "NULL", nullptr},
    {"details", "mediumtext", Null, nullptr, nullptr},
};

// By position these are PRIMARY, then Index_1 to Index_4 for the plain indexes and Index_5 for the
// FULLTEXT one.
const std::vector<QZKeyDef> ownerKeys{
    {K::Primary, {"id", "product_id"}},
    {K::Index, {"firstname", "middlename", "lastname", "cnp", "seria", "seria_number", "social_security_number"}},
    {K::Index, {"country", "state", "city", "district", "address_details"}},
    {K::Index, {"street_name", "street_number", "apartment_number", "block_number"}},
    {K::Index, {"homephone", "officephone", "mobilephone", "email"}},
    {K::FullText, {"details"}},
};

// Older owner tables lack the free text; the upgrade statement then moves it after `email`.
const std::vector<QZColumnAddition> ownerDetailsAddition{{"details", "MEDIUMTEXT"}};

// Used by product_details, by trans_product_details through WithComment, and again as that table's
// upgrade target.
const std::vector<QZColumnDef> productDetailsColumns{
    id,
    {"product_id", "int(10) unsigned", NotNull, nullptr, "Parent agent id"},
    {"country", "varchar(128)", Null, "NULL", nullptr},
    {"state", "varchar(64)", Null, "NULL", nullptr},
    {"city", "varchar(64)", Null, "NULL", nullptr},
    {"district", "varchar(64)", Null, "NULL", nullptr},
    {"street_name", "varchar(64)", Null, "NULL", nullptr},
    {"street_number", "varchar(8)", Null, "NULL", nullptr},
    {"total_surface", "decimal(32,4)", Null, "'0.0000'", nullptr},
    {"level_surface", "decimal(32,4)", Null, "'0.0000'", nullptr},
    {"surface_unit", "varchar(16)", Null, "'Metre'", "The measure unit (ex. metre)"},
    {"levels_number", "int(11)", Null, "'0'", nullptr},
    {"sublevels_number", "int(11)", Null, "'0'", nullptr},
    {"block_number", "varchar(8)", Null, "NULL", "Apartment house number or block number"},
    {"apartment_number", "varchar(8)", Null, "NULL", "Apartment number from a block"},
    {"apartment_level", "int(11)", Null, "'0'", nullptr},
    {"address_details", "varchar(256)", Null, "NULL", nullptr},
    {"rooms_number", "int(10) unsigned", Null, "'0'", nullptr},
    {"bathrooms_number", "int(10) unsigned", Null, "'0'", nullptr},
    {"rent_period_start", "date", Null, "NULL", nullptr},
    {"rent_period_end", "date", Null, "NULL", nullptr},
    {"rent_type", "varchar(64)", Null, "NULL", "daily;weekly;monthly;3months;6months;yearly;"},
    {"price", "decimal(32,4)", Null, "'0.0000'", nullptr},
    {"currency", "varchar(64)", Null, "NULL", nullptr},
    {"details", "text", Null, nullptr, nullptr},
};

// Also the upgrade target of trans_product_details, whose created keys differ.
const std::vector<QZKeyDef> productDetailsKeys{
    {K::Primary, {"id", "product_id"}},
    {K::Index, {"country", "state", "city", "district", "address_details"}},
    {K::Index, {"street_name", "street_number", "surface_unit", "block_number", "apartment_number", "rent_type", "currency"}},
    {K::Index, {"levels_number", "sublevels_number", "apartment_level", "rooms_number", "bathrooms_number"}},
    {K::Index, {"total_surface", "level_surface", "price"}},
    {K::Index, {"rent_period_start", "rent_period_end"}},
    {K::FullText, {"details"}},
};

// Shared by product_images and trans_product_images. The order id, product_id, image_name, img is
// what the default picture's REPLACE VALUES depends on.
const std::vector<QZColumnDef> imageColumns{
    id,
    {"product_id", "int(10) unsigned", NotNull, nullptr, nullptr},
    {"image_name", "varchar(128)", NotNull, nullptr, nullptr},
    {"img", "longblob", Null, nullptr, nullptr},
};

// Gives PRIMARY on id and Index_1 on product_id and image_name; also the upgrade target of
// trans_product_images, whose created primary key spans id and product_id.
const std::vector<QZKeyDef> productImageKeys{
    {K::Primary, {"id"}},
    {K::Index, {"product_id", "image_name"}, true},
};

// Works on a copy, so the shared list stays unchanged; a name with no match returns the copy as it
// was.
std::vector<QZColumnDef> WithComment(std::vector<QZColumnDef> columns, const char *name, const char *comment)
{
    for (QZColumnDef &column : columns)
        if (QString(column.name) == name)
            column.comment = comment;
    return columns;
}

std::vector<QZTableDef> MakeTables()
{
    // The list order is the build and progress order. Fields left out take their defaults: a zero
    // autoIncrement adds no AUTO_INCREMENT option, and empty target lists make the upgrade use
    // columns and keys. A table's create and upgrade text can differ. Categories' target puts name
    // before active and drops parent_id's default. Trans_product_details upgrades to
    // product_details' columns, comment "Parent agent id" included, and to its keys. Transactions
    // adds executed before the index drop and three columns after it.
    return {
        {.name = "categories",
         .columns = {id,
                     {"parent_id", "int(10) unsigned", NotNull, "'0'", nullptr},
                     {"active", "tinyint(1)", NotNull, "'1'", nullptr},
                     {"name", "varchar(64)", NotNull, nullptr, nullptr},
                     {"path", "text", NotNull, nullptr, nullptr},
                     {"details", "text", Null, nullptr, nullptr}},
         .keys = {{K::Primary, {"id"}},
                  {K::Unique, {"name"}},
                  {K::Index, {"parent_id", "active"}},
                  {K::FullText, {"path", "details"}}},
         .seed = QZSeed::Categories,
         .targetColumns = {id,
                           {"parent_id", "int(10) unsigned", NotNull, nullptr, nullptr},
                           {"name", "varchar(64)", NotNull, nullptr, nullptr},
                           {"active", "tinyint(1)", NotNull, "'1'", nullptr},
                           {"path", "text", NotNull, nullptr, nullptr},
                           {"details", "text", Null, nullptr, nullptr}}},
        {.name = "contacts",
         .columns = {id,
                     {"agent_id", "int(10) unsigned", NotNull, nullptr, nullptr},
                     {"active", "tinyint(1) unsigned", NotNull, "'0'", "0 - deactivated; 1-active"},
                     {"public", "tinyint(1) unsigned", NotNull, "'0'", "0 - not public; 1 - public"},
                     {"firstname", "varchar(64)", Null, "NULL", nullptr},
                     {"middlename", "varchar(64)", Null, "NULL", nullptr},
                     {"lastname", "varchar(64)", Null, "NULL", nullptr},
                     {"country", "varchar(64)", Null, "NULL", nullptr},
                     {"state", "varchar(64)", Null, "NULL", nullptr},
                     {"city", "varchar(64)", Null, "NULL", nullptr},
                     {"district", "varchar(64)", Null, "NULL", nullptr},
                     {"street_name", "varchar(64)", Null, "NULL", nullptr},
                     {"street_number", "varchar(8)", Null, "NULL", nullptr},
                     {"apartment_number", "varchar(8)", Null, "NULL", nullptr},
                     {"block_number", "varchar(8)", Null, "NULL", nullptr},
                     {"address_details", "varchar(256)", Null, "NULL", nullptr},
                     {"cnp", "varchar(64)", Null, "NULL", nullptr},
                     {"seria", "varchar(4)", Null, "NULL", nullptr},
                     {"seria_number", "varchar(64)", Null, "NULL", nullptr},
                     {"social_security_number", "varchar(64)", Null, "NULL", nullptr},
                     {"homephone", "varchar(16)", Null, "NULL", nullptr},
                     {"officephone", "varchar(16)", Null, "NULL", nullptr},
                     {"mobilephone", "varchar(16)", Null, "NULL", nullptr},
                     {"email", "varchar(128)", Null, "NULL", nullptr},
                     {"details", "mediumtext", Null, nullptr, nullptr}},
         .keys = {{K::Primary, {"id"}},
                  {K::Index, {"active", "public", "agent_id"}, true},
                  {K::Index, {"firstname", "middlename", "lastname", "cnp", "seria", "seria_number", "social_security_number"}, true},
                  {K::Index, {"country", "state", "city", "district", "address_details"}, true},
                  {K::Index, {"street_name", "street_number", "apartment_number", "block_number"}, true},
                  {K::Index, {"homephone", "officephone", "mobilephone", "email"}, true},
                  {K::FullText, {"details"}}},
         .autoIncrement = 1},
        {.name = "contracts",
         .columns = {id,
                     {"name", "varchar(256)", NotNull, nullptr, nullptr},
                     {"contract", "longblob", Null, nullptr, nullptr}},
         .keys = {{K::Primary, {"id"}}, {K::Unique, {"name"}}}},
        {.name = "countries",
         .columns = {id,
                     {"domain", "varchar(4)", NotNull, nullptr, nullptr},
                     {"country", "varchar(128)", NotNull, nullptr, nullptr}},
         .keys = {{K::Primary, {"id"}}, {K::Index, {"domain", "country"}, true}},
         .autoIncrement = 249,
         .seed = QZSeed::Countries},
        {.name = "currency",
         .columns = {id, {"currency", "varchar(32)", NotNull, nullptr, nullptr}},
         .keys = {{K::Primary, {"id"}}, {K::Index, {"currency"}}},
         .autoIncrement = 50,
         .seed = QZSeed::Currency},
        {.name = "equations",
         .columns = {id,
                     {"cyclic", "tinyint(1) unsigned", NotNull, "'0'",
                      "0 - not cyclic; 1 - is computed cyclicly until the PRODUCT_PRICE is zero"},
                     {"name", "varchar(256)", Null, "NULL", nullptr},
                     {"equation", "text", Null, nullptr, nullptr}},
         .keys = {{K::Primary, {"id"}},
                  {K::Unique, {"name"}, true},
                  {K::Index, {"cyclic"}, true},
                  {K::FullText, {"equation"}}},
         .autoIncrement = 1},
        {.name = "options",
         .columns = {id,
                     {"active", "tinyint(1)", NotNull, "'1'", nullptr},
                     {"var_name", "varchar(64)", NotNull, nullptr, nullptr},
                     {"var_value", "varchar(256)", NotNull, nullptr, nullptr},
                     {"details", "varchar(256)", Null, "NULL", nullptr}},
         .keys = {{K::Primary, {"id"}},
                  {K::Unique, {"var_name"}, true},
                  {K::Index, {"active"}},
                  {K::Index, {"var_value", "details"}}},
         .autoIncrement = 6,
         .seed = QZSeed::Options},
        {.name = "owner_details", .columns = ownerColumns, .keys = ownerKeys, .addBeforeIndexes = ownerDetailsAddition},
        {.name = "product_details", .columns = productDetailsColumns, .keys = productDetailsKeys},
        {.name = "product_images",
         .columns = imageColumns,
         .keys = productImageKeys,
         .autoIncrement = 2,
         .seed = QZSeed::ProductImage},
        {.name = "products",
         .columns = {id,
                     {"agent_id", "int(10) unsigned", NotNull, nullptr, "Parent agent id"},
                     {"category_id", "int(10) unsigned", NotNull, nullptr, "Parent category id"},
                     {"active", "tinyint(1) unsigned", NotNull, "'1'", nullptr},
                     {"type", "tinyint(1) unsigned", NotNull, "'1'", "0 - seller; 1 - buyer; 2 - offer rent; 3 - ask rent"},
                     {"public", "tinyint(1) unsigned", NotNull, "'1'", "0 - not public; 1 - public"},
                     {"transaction_type", "tinyint(1) unsigned", NotNull, "'0'",
                      "0 - none; 1 - seller; 2 - buyer; 3 - offer rent; 4 - ask rent"},
                     {"transaction_executed", "tinyint(1) unsigned", NotNull, "'0'",
                      "0 - transaction not executed; 1 - transaction executed"},
                     {"trs_associated_id", "int(10) unsigned", NotNull, "'0'",
                      "The id from this collumn is from a product that is associate to product from this line, "
                      "into an executed transaction"},
                     {"product_name", "varchar(64)", NotNull, nullptr, nullptr},
                     {"path_agent", "text", NotNull, nullptr, nullptr},
                     {"path_category", "text", NotNull, nullptr, nullptr}},
         .keys = {{K::Primary, {"id"}, true},
                  {K::Unique, {"product_name"}, true},
                  {K::Index, {"agent_id", "category_id"}},
                  {K::Index, {"transaction_type", "transaction_executed", "trs_associated_id"}},
                  {K::Index, {"active", "type", "public"}, true},
                  {K::FullText, {"path_agent", "path_category"}}}},
        {.name = "tax",
         .columns = {id,
                     {"type", "tinyint(1) unsigned", NotNull, "'0'", "0 - fix value; 1 - percent % value from product price"},
                     {"value", "decimal(32,4)", Null, "NULL", nullptr},
                     {"name", "varchar(128)", NotNull, nullptr, nullptr}},
         .keys = {{K::Primary, {"id"}}, {K::Unique, {"name"}}, {K::Index, {"type", "value"}, true}}},
        {.name = "trans_contracts",
         .columns = {id,
                     {"transaction_id", "int(10) unsigned", NotNull, nullptr, nullptr},
                     {"name", "varchar(256)", NotNull, nullptr, nullptr},
                     {"contract", "longblob", Null, nullptr, nullptr}},
         .keys = {{K::Primary, {"id"}}, {K::Index, {"transaction_id", "name"}, true}}},
        {.name = "trans_owner_details", .columns = ownerColumns, .keys = ownerKeys, .addBeforeIndexes = ownerDetailsAddition},
        {.name = "trans_product_details",
         .columns = WithComment(productDetailsColumns, "product_id", "Product id"),
         .keys = {{K::Primary, {"id", "product_id"}},
                  {K::Index, {"country", "state", "city", "district", "street_name", "street_number", "block_number",
                              "apartment_number", "address_details"}},
                  {K::Index, {"surface_unit", "rent_type", "currency"}},
                  {K::Index, {"total_surface", "level_surface", "price"}},
                  {K::Index, {"levels_number", "sublevels_number", "apartment_level", "rooms_number", "bathrooms_number"}},
                  {K::Index, {"rent_period_start", "rent_period_end"}},
                  {K::FullText, {"details"}}},
         .targetColumns = productDetailsColumns,
         .targetKeys = productDetailsKeys},
        {.name = "trans_product_images",
         .columns = imageColumns,
         .keys = {{K::Primary, {"id", "product_id"}}, {K::Index, {"image_name"}}},
         .targetKeys = productImageKeys},
        {.name = "trans_tax",
         .columns = {id,
                     {"transaction_id", "int(10) unsigned", NotNull, nullptr, nullptr},
                     {"type", "tinyint(1) unsigned", NotNull, nullptr, "0 - fixed value; 1 - percent % value from product price"},
                     {"value", "decimal(32,4)", Null, "NULL", nullptr},
                     {"name", "varchar(128)", NotNull, nullptr, nullptr}},
         .keys = {{K::Primary, {"id"}},
                  {K::Index, {"name"}},
                  {K::Index, {"transaction_id"}, true},
                  {K::Index, {"type", "value"}}}},
        // Index_1 is a plain index: two transactions opened in the same second are both kept.
        {.name = "transactions",
         .columns = {id,
                     {"active", "tinyint(1) unsigned", NotNull, "'1'", "0 - inactive; 1 - active"},
                     {"main_id", "int(10) unsigned", NotNull, nullptr, nullptr},
                     {"second_id", "int(10) unsigned", NotNull, nullptr, nullptr},
                     {"main_cat_id", "int(10) unsigned", NotNull, nullptr, nullptr},
                     {"second_cat_id", "int(10) unsigned", NotNull, nullptr, nullptr},
                     {"agent_id", "int(10) unsigned", NotNull, nullptr, nullptr},
                     {"transaction_type", "tinyint(1)", NotNull, "'0'", "0 - seller; 1 - buyer; 2 - offer rent; 3 - ask rent"},
                     {"executed", "tinyint(1)", NotNull, "'0'", "0 - transaction not executed; 1 - transaction executed;"},
                     {"main_prod_name", "varchar(64)", NotNull, nullptr, nullptr},
                     {"second_prod_name", "varchar(64)", NotNull, nullptr, nullptr},
                     {"agent_username", "varchar(64)", NotNull, nullptr, nullptr},
                     {"details", "text", Null, nullptr, nullptr},
                     {"open_date", "timestamp", NotNull, "CURRENT_TIMESTAMP", nullptr},
                     {"finalize_date", "datetime", NotNull, "'2007-01-01 11:59:59'", nullptr}},
         .keys = {{K::Primary, {"id"}},
                  {K::Index, {"open_date", "finalize_date"}, true},
                  {K::Index, {"main_cat_id", "second_cat_id", "agent_id", "transaction_type", "active"}, true},
                  {K::Index, {"main_prod_name", "second_prod_name", "agent_username"}, true},
                  {K::FullText, {"details"}}},
         .addBeforeIndexes = {{"executed", "TINYINT(1) UNSIGNED NOT NULL DEFAULT 0 "
                                           "COMMENT '0 - transaction not executed; 1 - transaction executed;'"}},
         .addAfterIndexes = {{"active", "TINYINT(1) UNSIGNED NOT NULL DEFAULT 1 COMMENT '0 - inactive; 1 - active' AFTER `id`"},
                             {"finalize_date", "DATETIME AFTER `open_date`"},
                             {"agent_username", "VARCHAR(64) AFTER `second_prod_name`"}}},
        {.name = "users",
         .columns = {id,
                     {"parent_id", "int(10) unsigned", NotNull, nullptr, nullptr},
                     {"active", "tinyint(1)", NotNull, "'1'", nullptr},
                     {"rank", "tinyint(1)", NotNull, "'1'", nullptr},
                     {"sex", "tinyint(1)", NotNull, "'1'", nullptr},
                     {"username", "varchar(64)", NotNull, nullptr, nullptr},
                     {"password", "varchar(40)", NotNull, nullptr, nullptr},
                     {"firstname", "varchar(64)", Null, "NULL", nullptr},
                     {"middlename", "varchar(64)", Null, "NULL", nullptr},
                     {"lastname", "varchar(64)", Null, "NULL", nullptr},
                     {"cnp", "varchar(64)", Null, "NULL", nullptr},
                     {"seria", "varchar(4)", Null, "NULL", nullptr},
                     {"seria_number", "varchar(64)", Null, "NULL", nullptr},
                     {"social_security_number", "varchar(64)", Null, "NULL", nullptr},
                     {"homephone", "varchar(16)", Null, "NULL", nullptr},
                     {"officephone", "varchar(16)", Null, "NULL", nullptr},
                     {"mobilephone", "varchar(16)", Null, "NULL", nullptr},
                     {"email", "varchar(128)", Null, "NULL", nullptr},
                     {"borndate", "datetime", NotNull, "'2007-01-01 11:59:59'", nullptr},
                     {"creationdate", "timestamp", NotNull, "CURRENT_TIMESTAMP", nullptr},
                     {"address", "text", Null, nullptr, nullptr},
                     {"details", "text", Null, nullptr, nullptr},
                     {"path", "text", NotNull, nullptr, nullptr}},
         .keys = {{K::Primary, {"id", "parent_id"}},
                  {K::Unique, {"username"}},
                  {K::Index, {"rank", "sex", "active"}},
                  {K::Index, {"password", "firstname", "middlename", "lastname", "cnp", "seria", "seria_number",
                              "social_security_number"}},
                  {K::Index, {"homephone", "officephone", "mobilephone", "email"}},
                  {K::Index, {"borndate", "creationdate"}},
                  {K::FullText, {"path", "address", "details"}}},
         .autoIncrement = 2,
         .seed = QZSeed::Administrator},
        {.name = "usstates",
         .columns = {id, {"state", "varchar(64)", NotNull, nullptr, nullptr}},
         .keys = {{K::Primary, {"id"}}, {K::Index, {"state"}}},
         .autoIncrement = 51,
         .seed = QZSeed::UsStates},
    };
}

// A prefix test: "int(11)" and "tinyint(1) unsigned" count; "decimal(32,4)" does not.
bool IsInteger(const QString &type)
{
    return type.startsWith("int") || type.startsWith("tinyint");
}

// Examples: "int(10) unsigned" gives INTEGER UNSIGNED; "varchar(64)" gives VARCHAR(64) CHARACTER
// SET latin1 COLLATE latin1_swedish_ci; "decimal(32,4)" gives DECIMAL(32,4); "tinyint(1)" gives
// TINYINT(1).
QString UpgradeType(const QString &type)
{
    if (type == "int(10) unsigned")
        return "INTEGER UNSIGNED";
    if (type == "int(11)")
        return "INTEGER";
    // Only varchar, text and mediumtext get the character set and collation; longblob and other
    // types are just uppercased.
    if (type.startsWith("varchar") || type == "text" || type == "mediumtext")
        return type.toUpper() + " CHARACTER SET latin1 COLLATE latin1_swedish_ci";
    return type.toUpper();
}

QString Comment(const char *text)
{
    // Single quotes are doubled so the text stays one literal: "it's" gives COMMENT 'it''s'. A
    // null comment adds nothing.
    return text ? " COMMENT '" + QString(text).replace("'", "''") + "'" : QString();
}

// The separator differs between callers: "," in created keys, ", " in upgrade clauses.
QString ColumnList(const std::vector<const char *> &columns, const QString &separator)
{
    QStringList quoted;
    for (const char *column : columns)
        quoted << QZQuoted(column);
    return quoted.join(separator);
}

QString CreateColumn(const QZColumnDef &column)
{
    // Example: {"active", "tinyint(1)", NotNull, "'1'"} gives `active` tinyint(1) NOT NULL default
    // '1'. The id column gives `id` int(10) unsigned NOT NULL auto_increment.
    QString text = QZQuoted(column.name) + " " + column.type;
    if (column.notNull)
        text += " NOT NULL";
    if (column.defaultValue)
        text += QString(column.defaultValue) == "auto_increment" ? QString(" auto_increment")
                                                                 : QString(" default ") + column.defaultValue;
    return text + Comment(column.comment);
}

// The position is the key's index in the table's list, so a primary key still uses up number 0.
// Example for categories: PRIMARY KEY (`id`), UNIQUE KEY `Index_1` (`name`), KEY `Index_2`
// (`parent_id`,`active`), FULLTEXT KEY `Index_3` (`path`,`details`).
QString CreateKey(const QZKeyDef &key, int position)
{
    const QString btree = key.btree ? " USING BTREE" : "";
    const QString columns = " (" + ColumnList(key.columns, ",") + ")";
    switch (key.kind) {
    case K::Primary: return "PRIMARY KEY" + btree + columns;
    case K::Unique: return "UNIQUE KEY " + QZQuoted(QZSchema::KeyName(position)) + btree + columns;
    case K::Index: return "KEY " + QZQuoted(QZSchema::KeyName(position)) + btree + columns;
    // The btree flag is not applied to a FULLTEXT key.
    case K::FullText: return "FULLTEXT KEY " + QZQuoted(QZSchema::KeyName(position)) + columns;
    }
    return QString();
}

QString UpgradeDefault(const QZColumnDef &column)
{
    // A missing default is read as the empty text.
    const QString value = column.defaultValue ? column.defaultValue : "";
    if (value == "auto_increment")
        return " DEFAULT NULL AUTO_INCREMENT";
    // A NOT NULL column without a default gets no clause; a nullable one gets DEFAULT NULL, as
    // does the text "NULL" further down.
    if (value.isEmpty())
        return column.notNull ? QString() : QString(" DEFAULT NULL");
    // The first and last characters are cut: "'0'" on int(11) gives DEFAULT 0. On decimal,
    // "'0.0000'" keeps its quotes. CURRENT_TIMESTAMP passes through unchanged.
    if (IsInteger(column.type) && value.startsWith('\''))
        return " DEFAULT " + value.mid(1, value.size() - 2);
    return " DEFAULT " + value;
}

QString UpgradeKey(const QZKeyDef &key, int position)
{
    // Non-primary keys are named by position, as in CreateKey, so a table has the same index names
    // whether created or upgraded.
    const QString name = key.kind == K::Primary ? QString() : QZQuoted(QZSchema::KeyName(position));
    const QString columns = "(" + ColumnList(key.columns, ", ") + ")";
    switch (key.kind) {
    // The primary key is dropped and re-added within the same ALTER. Unique and plain indexes
    // always get USING BTREE here, whatever the key's btree flag.
    case K::Primary: return "DROP PRIMARY KEY, ADD PRIMARY KEY" + columns;
    case K::Unique: return "ADD UNIQUE " + name + " USING BTREE" + columns;
    case K::Index: return "ADD INDEX " + name + " USING BTREE" + columns;
    case K::FullText: return "ADD FULLTEXT " + name + columns;
    }
    return QString();
}
}

const std::vector<QZColumnDef> &QZTableDef::UpgradeColumns() const
{
    // A table without a target list is upgraded to the layout it is created with.
    return targetColumns.empty() ? columns : targetColumns;
}

const std::vector<QZKeyDef> &QZTableDef::UpgradeKeys() const
{
    return targetKeys.empty() ? keys : targetKeys;
}

const QZColumnDef *QZTableDef::UpgradeColumn(const QString &column) const
{
    // Names match exactly, case included; a name that is not in the target list gives null.
    for (const QZColumnDef &candidate : UpgradeColumns())
        if (column == candidate.name)
            return &candidate;
    return nullptr;
}

namespace QZSchema
{
const std::vector<QZTableDef> &Tables()
{
    // Built on first use only. The vector lives for the rest of the program, so pointers from
    // Table and UpgradeColumn stay valid.
    static const std::vector<QZTableDef> tables = MakeTables();
    return tables;
}

const QZTableDef *Table(const QString &name)
{
    // An unknown name gives null.
    for (const QZTableDef &table : Tables())
        if (name == table.name)
            return &table;
    return nullptr;
}

QString ColumnType(const QString &table, const QString &column)
{
    const QZTableDef *definition = Table(table);
    const QZColumnDef *found = definition ? definition->UpgradeColumn(column) : nullptr;
    // An unknown table or column raises. The type is the upgrade target's text as written:
    // ("categories", "name") gives "varchar(64)".
    if (!found)
        throw Exception("The schema has no column " + table + "." + column + ".");
    return QString::fromLatin1(found->type);
}

QString KeyName(int position)
{
    // Examples: 0 gives PRIMARY, 3 gives Index_3.
    return position == 0 ? QString("PRIMARY") : QString("Index_%1").arg(position);
}

QString QualifiedName(const QString &database, const char *table)
{
    // Both parts are quoted separately: `db`.`categories`.
    return QZQuoted(database) + "." + QZQuoted(table);
}

QString CreateStatement(const QZTableDef &table, const QString &database)
{
    QStringList parts;
    for (const QZColumnDef &column : table.columns)
        parts << CreateColumn(column);
    for (size_t position = 0; position < table.keys.size(); ++position)
        parts << CreateKey(table.keys[position], int(position));
    // Every table is created as MyISAM with latin1; the options end, for example, with "
    // ENGINE=MyISAM AUTO_INCREMENT=2 DEFAULT CHARSET=latin1".
    QString options = " ENGINE=MyISAM";
    if (table.autoIncrement > 0)
        options += QString(" AUTO_INCREMENT=%1").arg(table.autoIncrement);
    options += " DEFAULT CHARSET=latin1";
    return "CREATE TABLE " + QualifiedName(database, table.name) + " (" + parts.join(", ") + ")" + options;
}

QString UpgradeStatement(const QZTableDef &table, const QString &database)
{
    QStringList clauses;
    const char *previous = nullptr;
    // Every target column is rewritten under its own name. The first is placed FIRST and each
    // later one AFTER the one before, so the table's order follows the target list. Each column
    // must already exist, which is why missing ones are added beforehand; columns not in the
    // target list are left as they are.
    for (const QZColumnDef &column : table.UpgradeColumns()) {
        const QString position = previous ? " AFTER " + QZQuoted(previous) : QString(" FIRST");
        clauses << "CHANGE COLUMN " + QZQuoted(column.name) + " " + QZQuoted(column.name) + " "
                       + UpgradeType(column.type) + (column.notNull ? " NOT NULL" : "") + UpgradeDefault(column)
                       + Comment(column.comment) + position;
        previous = column.name;
    }
    const std::vector<QZKeyDef> &keys = table.UpgradeKeys();
    // The keys follow the columns in the same ALTER, numbered by position as in CreateKey.
    for (size_t position = 0; position < keys.size(); ++position)
        clauses << UpgradeKey(keys[position], int(position));
    return "ALTER TABLE " + QualifiedName(database, table.name) + " " + clauses.join(", ");
}

QString AddColumnStatement(const QZTableDef &table, const QString &database, const QZColumnAddition &addition)
{
    // The definition is appended as raw text, placement included. Transactions' finalize_date
    // gives ALTER TABLE `db`.`transactions` ADD COLUMN `finalize_date` DATETIME AFTER `open_date`.
    return "ALTER TABLE " + QualifiedName(database, table.name) + " ADD COLUMN " + QZQuoted(addition.column) + " "
           + addition.definition;
}
}
}
