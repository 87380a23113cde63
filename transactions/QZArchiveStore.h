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

// The statements that move a pair of products into the archive; a finalization runs them
// under the locks of every table of a pair (tables). No statement writes more than one row, or a
// picture's few namesakes, so that none grows with the bytes of a pair. Failures raise.
class QZArchiveStore
{
public:
    static const QList<QZArchiveKind> kinds;
    // Every table that opening, finalizing, aborting or deleting a transaction reads or writes.
    static const QStringList tables;

    static std::optional<QZFinalizingRow> Row(int transactionId);
    // Those of the two products that exist.
    static QList<QZProductCodes> Codes(int mainId, int secondId);
    // Archived copies of any kind: a finalization of the pair has begun.
    static bool HasCopies(int mainId, int secondId);
    // One archived copy of each live row that has none yet, a row per statement, in id order; a
    // copy made is never taken back nor made again. A live row has a copy when the archive holds
    // at least as many rows of its product (a picture: of its product and image name, as the
    // database compares names) as there are live ones up to it in id order. A NULL text is copied
    // as "", a NULL price as 0, other NULLs as they are; the server copies image bytes itself.
    static void CopyMissing(QZArchiveKind kind, int mainId, int secondId);
    // The pair's live rows, and its archived copies, one per statement.
    static void DeleteLive(QZArchiveKind kind, int mainId, int secondId);
    static void DeleteCopies(QZArchiveKind kind, int mainId, int secondId);
    static void MarkExecuted(int transactionId);
    static void DeleteProduct(int id);
};
