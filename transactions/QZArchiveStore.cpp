#include "transactions/QZArchiveStore.h"

#include "catalogue/QZArchiveCopies.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZSqlUnit.h"
#include "transactions/QZTransProductsStore.h"

#include <QStringList>

#include <algorithm>

namespace
{
struct Tables
{
    QString live;
    QString archive;
    QList<const char *> columns;   // besides id and product_id
    // The pictures' name, by which their key orders a product's pictures; empty for details.
    QString name;
    // The column whose bytes outweigh the rest of a row.
    QString bulk;
};

const Tables &TablesOf(QZArchiveKind kind)
{
    static const Tables owner{"owner_details", "trans_owner_details", QZTransProductsStore::OwnerColumns(), {},
                              "details"};
    static const Tables details{"product_details", "trans_product_details", QZTransProductsStore::DetailsColumns(),
                                {}, "details"};
    static const Tables images{"product_images", "trans_product_images", {"image_name", "img"}, "image_name", "img"};
    if (kind == QZArchiveKind::OwnerDetails)
        return owner;
    return kind == QZArchiveKind::ProductDetails ? details : images;
}

const QString ofBoth = "product_id=:p_main_id OR product_id=:p_second_id";

// The bytes a statement may copy, delete or read together, beside a single row: a fraction of
// the shortest command timeout at the speed of a loaded server.
const qint64 batchBytes = qint64(32) << 20;

// The most picture names one read of the live pictures takes.
const qint64 namesPerRead = 32;

QZValues Both(int mainId, int secondId)
{
    return {{"p_main_id", mainId}, {"p_second_id", secondId}};
}

QList<QZLiveRow> Read(const Tables &tables, const QString &condition, const QZValues &values)
{
    return QZSql::Rows<QZLiveRow>("SELECT id, product_id, IFNULL(LENGTH(" + tables.bulk + "), 0) AS bytes FROM "
                                      + tables.live + " WHERE " + condition,
                                  values, [](const QZRow &row) {
                                      return QZLiveRow{row.Int("id"), row.Int("product_id"),
                                                       qint64(row.Double("bytes"))};
                                  });
}

// The pair's pictures, a run of a product's names per statement: as many names as the largest
// picture read so far fits into a batch of bytes, and never more than a few, since a name's bytes
// are known only once read. Their names come from the key alone.
QList<QZLiveRow> ReadPictures(const Tables &tables, int mainId, int secondId)
{
    struct Named
    {
        int productId;
        QString name;
    };
    const QList<Named> names = QZSql::Rows<Named>(
        "SELECT DISTINCT product_id, " + tables.name + " AS name FROM " + tables.live + " WHERE " + ofBoth
            + " ORDER BY product_id, " + tables.name,
        Both(mainId, secondId), [](const QZRow &row) { return Named{row.Int("product_id"), row.Text("name")}; });
    QList<QZLiveRow> rows;
    qint64 largest = 0;   // none read yet: the first read takes one name
    for (qsizetype first = 0; first < names.size();) {
        const qsizetype room = largest == 0 ? 1 : std::clamp<qint64>(batchBytes / largest, 1, namesPerRead);
        const int productId = names.at(first).productId;
        qsizetype last = first;
        while (last + 1 < names.size() && last + 1 - first < room && names.at(last + 1).productId == productId)
            ++last;
        const QList<QZLiveRow> read =
            Read(tables, "product_id=:p_product_id AND " + tables.name + " BETWEEN :p_first AND :p_last",
                 {{"p_product_id", productId}, {"p_first", names.at(first).name}, {"p_last", names.at(last).name}});
        for (const QZLiveRow &row : read)
            largest = std::max({largest, row.bytes, qint64(1)});
        rows += read;
        first = last + 1;
    }
    return rows;
}

// Runs of consecutive rows, each within batchBytes or of a single row.
QList<QList<QZLiveRow>> Batches(const QList<QZLiveRow> &rows)
{
    QList<QList<QZLiveRow>> batches;
    qint64 bytes = 0;
    for (const QZLiveRow &row : rows) {
        if (batches.isEmpty() || bytes + row.bytes > batchBytes) {
            batches.append(QList<QZLiveRow>());
            bytes = 0;
        }
        batches.last() << row;
        bytes += row.bytes;
    }
    return batches;
}

// The condition that a live row is one of batch and of the pair, with its values.
QString OneOf(const QList<QZLiveRow> &batch, int mainId, int secondId, QZValues &values)
{
    QStringList ids;
    for (qsizetype row = 0; row < batch.size(); ++row) {
        const QString name = QString("p_id_%1").arg(row);
        ids << ":" + name;
        values.append({name, batch.at(row).id});
    }
    values += Both(mainId, secondId);
    return "id IN (" + ids.join(", ") + ") AND (" + ofBoth + ")";
}

// The value a live column is archived as: numbers, dates and bytes as they are, a NULL price
// as 0, a NULL text as "".
QString Archived(const QString &column)
{
    static const QStringList asTheyAre{"total_surface",    "level_surface",   "levels_number",     "sublevels_number",
                                       "apartment_level",  "rooms_number",    "bathrooms_number",  "rent_period_start",
                                       "rent_period_end",  "img"};
    if (asTheyAre.contains(column))
        return column;
    return "IFNULL(" + column + (column == "price" ? ", 0)" : ", '')");
}

// The archive gives the copies its own ids in the order of the live rows.
void CopyBatch(const Tables &tables, const QList<QZLiveRow> &batch, int mainId, int secondId)
{
    QStringList columns{"product_id"};
    QStringList values{"product_id"};
    for (const char *column : tables.columns) {
        columns << column;
        values << Archived(column);
    }
    QZValues bound;
    const QString condition = OneOf(batch, mainId, secondId, bound);
    QZSql::Execute("INSERT INTO " + tables.archive + "(" + columns.join(", ") + ") SELECT " + values.join(", ")
                       + " FROM " + tables.live + " WHERE " + condition + " ORDER BY id",
                   bound);
}
}

const QList<QZArchiveKind> QZArchiveStore::kinds = {QZArchiveKind::OwnerDetails, QZArchiveKind::ProductDetails,
                                                     QZArchiveKind::Images};

const QStringList QZArchiveStore::tables = {"products",          "owner_details",         "trans_owner_details",
                                            "product_details",   "trans_product_details", "product_images",
                                            "trans_product_images", "transactions",        "trans_tax",
                                            "trans_contracts"};

std::optional<QZFinalizingRow> QZArchiveStore::Row(int transactionId)
{
    return QZSql::FirstRow<QZFinalizingRow>(
        "SELECT main_id, second_id, transaction_type, executed, agent_id FROM transactions WHERE id=:p_id",
        {{"p_id", transactionId}}, [](const QZRow &row) {
            return QZFinalizingRow{row.Int("main_id"), row.Int("second_id"), row.Int("transaction_type"),
                                   row.Int("executed"), row.Int("agent_id")};
        });
}

QList<QZProductCodes> QZArchiveStore::Codes(int mainId, int secondId)
{
    return QZSql::Rows<QZProductCodes>(
        "SELECT id, transaction_type, transaction_executed, trs_associated_id FROM products WHERE id=:p_main_id OR "
        "id=:p_second_id",
        Both(mainId, secondId), [](const QZRow &row) {
            return QZProductCodes{row.Int("id"), row.Int("transaction_type"), row.Int("transaction_executed"),
                                  row.Int("trs_associated_id")};
        });
}

QList<QZLiveRow> QZArchiveStore::LiveRows(QZArchiveKind kind, int mainId, int secondId)
{
    const Tables &tables = TablesOf(kind);
    QList<QZLiveRow> rows = tables.name.isEmpty() ? Read(tables, ofBoth, Both(mainId, secondId))
                                                  : ReadPictures(tables, mainId, secondId);
    std::sort(rows.begin(), rows.end(), [](const QZLiveRow &one, const QZLiveRow &other) { return one.id < other.id; });
    return rows;
}

void QZArchiveStore::CopyMissing(QZArchiveKind kind, int mainId, int secondId, const QList<QZLiveRow> &live,
                                 bool begun)
{
    const Tables &tables = TablesOf(kind);
    const int copied = begun ? QZArchiveCopies::Count(tables.archive, mainId, secondId) : 0;
    for (const QList<QZLiveRow> &batch : Batches(live.mid(copied)))
        CopyBatch(tables, batch, mainId, secondId);
}

void QZArchiveStore::DeleteLive(QZArchiveKind kind, int mainId, int secondId, const QList<QZLiveRow> &live)
{
    for (const QList<QZLiveRow> &batch : Batches(live)) {
        QZValues bound;
        const QString condition = OneOf(batch, mainId, secondId, bound);
        QZSql::Execute("DELETE FROM " + TablesOf(kind).live + " WHERE " + condition, bound);
    }
}

void QZArchiveStore::DeleteCopies(QZArchiveKind kind, int mainId, int secondId)
{
    QZChange::DeleteOneByOne(TablesOf(kind).archive, ofBoth, Both(mainId, secondId));
}

void QZArchiveStore::MarkExecuted(int transactionId)
{
    QZSql::Execute("UPDATE transactions SET executed=1, finalize_date=NOW() WHERE id=:p_id", {{"p_id", transactionId}});
}

void QZArchiveStore::DeleteProduct(int id)
{
    QZSql::Execute("DELETE FROM products WHERE id=:p_id", {{"p_id", id}});
}
