#pragma once

#include <QList>
#include <QStringList>

#include <optional>

// A transactions row as a finalization checks it.
struct QZFinalizingRow
{
    int mainId = 0;
    int secondId = 0;
    int type = 0;   // the main product's
    int executed = 0;
    int agentId = 0;
};

// A product's transaction codes.
struct QZProductCodes
{
    int id = 0;
    int code = 0;   // transaction_type
    int executed = 0;
    int partnerId = 0;

    // In a transaction beside the other product of the pair mainId, secondId.
    bool InPair(int mainId, int secondId) const
    {
        return executed == 1 && partnerId == (id == mainId ? secondId : mainId);
    }
};

// The live rows a finalization moves into the archive, one pair of tables each.
enum class QZArchiveKind { OwnerDetails, ProductDetails, Images };

// A live row of a pair as a finalization moves it.
struct QZLiveRow
{
    int id = 0;
    int productId = 0;
    qint64 bytes = 0;   // of its text or picture, which outweighs the rest of the row
};

// The statements that move a pair of products into the archive; a finalization runs them
// under the locks of every table of a pair (tables). No statement reads a row of another pair's
// copies, nor grows with the bytes of a pair: a statement copies or deletes rows only while they
// hold few bytes together, or a single row. The archive's copies of a pair are counted by keys
// alone. Failures raise.
class QZArchiveStore
{
public:
    static const QList<QZArchiveKind> kinds;
    // Every table that opening, finalizing, aborting or deleting a transaction reads or writes.
    static const QStringList tables;

    static std::optional<QZFinalizingRow> Row(int transactionId);
    // Those of the two products that exist.
    static QList<QZProductCodes> Codes(int mainId, int secondId);
    // The pair's live rows of kind in id order, read a few of a product's pictures at a time.
    static QList<QZLiveRow> LiveRows(QZArchiveKind kind, int mainId, int secondId);
    // One archived copy of each of live (the pair's live rows) that has none yet, in id order;
    // a copy made is never taken back nor made again. Every finalization copies a kind's rows
    // in id order, and a statement stopped part-way keeps the rows it wrote, so the pair's
    // copies are those of its first live rows: as many as the archive holds of the pair, counted
    // only when begun (QZArchiveCopies::Any found copies under the same locks). A NULL text is
    // copied as "", a NULL price as 0, other NULLs as they are; the server copies image bytes
    // itself.
    static void CopyMissing(QZArchiveKind kind, int mainId, int secondId, const QList<QZLiveRow> &live, bool begun);
    // The pair's live rows (live, as LiveRows read them under the same locks).
    static void DeleteLive(QZArchiveKind kind, int mainId, int secondId, const QList<QZLiveRow> &live);
    // The pair's archived copies, one per statement.
    static void DeleteCopies(QZArchiveKind kind, int mainId, int secondId);
    static void MarkExecuted(int transactionId);
    static void DeleteProduct(int id);
};
