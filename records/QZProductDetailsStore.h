#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>

// The one row of a product's details, or of its owner's, keyed by product_id: the live row
// (mode 0: product_details, owner_details) or a finalized transaction's copy (mode 1:
// trans_product_details, trans_owner_details). Table and column names come from the fixed
// lists here; every statement is built once from them and its values are bound.
// Failures raise.
class QZProductDetailsStore
{
public:
    enum class Family { Product, Owner };

    // The rows of family in mode 0 or 1; none for another mode. shownName: the product's name as
    // the user was shown it, for the refusal of an archived row whose transaction is gone.
    static std::optional<QZProductDetailsStore> ForMode(Family family, int mode, const QString &shownName = QString());

    QString Table() const { return table; }
    // The columns written, in the order of the statements.
    const QList<const char *> &Columns() const { return columns; }

    // The product's row, each column by name as its text (numbers as the server writes them,
    // dates as "yyyy-MM-dd"), NULL as a null value; none without a row.
    std::optional<QVariantHash> Row(int productId) const;
    bool Exists(int productId) const;
    // Writes every column from values (a column missing there raises); the rows the UPDATE
    // matched, changed or not: 0 when the product has no row.
    int Update(int productId, const QVariantHash &values) const;
    void Insert(int productId, const QVariantHash &values) const;
    // Update, else Insert when the product has no row, under the locks of
    // QZProductParent::WriteRow: another client saving the same product meanwhile comes wholly
    // before or after, so that the product never gets two rows; a live row is written only while
    // its product is active and may take it, and the user is its agent or it is public; an
    // archived one while its finalized transaction is the user's and whole (else EQZRefused,
    // nothing written).
    void Save(int productId, const QVariantHash &values) const;

    // The entries of the editors' pick lists, sorted.
    static QStringList Countries();
    static QStringList States();
    static QStringList Currencies();

private:
    QZProductDetailsStore(QString table, bool archived, const QList<const char *> &columns, QString shownName);

    QString table;
    bool archived;
    QList<const char *> columns;
    QString shownName;
};
