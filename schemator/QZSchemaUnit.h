#pragma once

#include <QString>
#include <vector>

namespace Schemator
{
// The twenty tables of the shared database, each stated once as data. The create statement,
// the upgrade statement and the column additions are all produced from these definitions.

// A column as the create statement writes it: type "int(10) unsigned", default "'0'", "NULL",
// "CURRENT_TIMESTAMP" or "auto_increment" (nullptr: no default clause), comment or nullptr.
struct QZColumnDef
{
    const char *name;
    const char *type;
    bool notNull;
    const char *defaultValue;
    const char *comment;
};

enum class QZKeyKind { Primary, Unique, Index, FullText };

// The primary key comes first; the others are named Index_1, Index_2, ... in their order.
struct QZKeyDef
{
    QZKeyKind kind;
    std::vector<const char *> columns;
    bool btree = false;
};

// A column that an older table may lack: "ALTER TABLE ... ADD COLUMN `column` <definition>".
struct QZColumnAddition
{
    const char *column;
    const char *definition;
};

// The rows a table is given at creation.
enum class QZSeed { None, Categories, Countries, Currency, Options, ProductImage, Administrator, UsStates };

struct QZTableDef
{
    const char *name = nullptr;
    std::vector<QZColumnDef> columns{};
    std::vector<QZKeyDef> keys{};
    int autoIncrement = 0;  // 0: the create statement names none
    QZSeed seed = QZSeed::None;
    std::vector<QZColumnDef> targetColumns{};  // the upgrade target where it differs from the create layout
    std::vector<QZKeyDef> targetKeys{};
    std::vector<QZColumnAddition> addBeforeIndexes{};
    std::vector<QZColumnAddition> addAfterIndexes{};

    const std::vector<QZColumnDef> &UpgradeColumns() const;
    const std::vector<QZKeyDef> &UpgradeKeys() const;
    const QZColumnDef *UpgradeColumn(const QString &name) const;
};

namespace QZSchema
{
// The twenty tables in build order.
const std::vector<QZTableDef> &Tables();
// nullptr when the schema has no such table.
const QZTableDef *Table(const QString &name);
// The SQL type of the column as an upgraded table has it ("varchar(64)", "decimal(32,4)"); a
// table or column the schema does not have raises.
QString ColumnType(const QString &table, const QString &column);

// "PRIMARY" for the first key, "Index_<n>" for the n-th after it.
QString KeyName(int position);

// `database`.`table`; names come from the schema lists, the database name is checked.
QString QualifiedName(const QString &database, const char *table);

QString CreateStatement(const QZTableDef &table, const QString &database);
QString UpgradeStatement(const QZTableDef &table, const QString &database);
QString AddColumnStatement(const QZTableDef &table, const QString &database, const QZColumnAddition &addition);
}
}
