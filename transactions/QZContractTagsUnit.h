#pragma once

#include "transactions/QZTagFill.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class QZMSWord;

// One row of a tag table: a column and the live main-product tag of its value.
struct QZTagRow
{
    QString column;
    QString tag;
};

// The contract tags and their filling from a transaction's products. A tag is
// "<" + role + "_" + source + "_" + column + ">": role "m" (main product) or "s" (second
// product), source "pd" or "od" (the product's details or its owner's, live) or "tpd" or "tod"
// (the same from the archive). The tables hold the live main-product form; the others are
// derived when a document is filled.
//
// The fill operations raise their argument errors to the caller (EQZException, EQZFile);
// any other failure is logged and answered by false. A product without a details row leaves
// its tags as they are.
class QZContractTags
{
public:
    void Init_pdTagsArray();
    void Init_odTagsArray();

    // The stored tag as searched for the product's role and the source's live or archive form;
    // live is "_pd_" or "_od_", the table's own source.
    static QString SearchedTag(const QString &stored, const QString &live, bool mainProduct, bool archive);

    // Text documents (rtf, txt, htm, html, mht, mhtml), rewritten in their file.
    bool ReplaceFieldsPDA(const QString &path, int productId, bool mainProduct, bool archive);
    bool ReplaceFieldsODA(const QString &path, int productId, bool mainProduct, bool archive);
    // The document open in word, one replace-all per tag.
    bool ReplaceFieldsPDMSWord(QZMSWord *word, int productId, bool mainProduct, bool archive);
    bool ReplaceFieldsODMSWord(QZMSWord *word, int productId, bool mainProduct, bool archive);

    QList<QZTagRow> pdTags;
    QList<QZTagRow> odTags;

private:
    enum class Table { ProductDetails, OwnerDetails };

    // The searched tags with their values; none when the product has no such row.
    std::optional<QList<QPair<QString, QString>>> Values(Table table, int productId, bool mainProduct,
                                                         bool archive) const;
    bool FillFile(const char *scope, Table table, const QString &path, int productId, bool mainProduct, bool archive);
    bool FillWord(const char *scope, Table table, QZMSWord *word, int productId, bool mainProduct, bool archive);

    // The document being filled. The fills of one document each rewrite it from its text
    // before the first of them, with the values of all of them so far, so that a value put
    // in is never searched again; another document, or one changed since, starts afresh.
    struct Filling
    {
        QString path;
        QByteArray original;
        QByteArray written;
        QZTagValues values;
    };
    Filling filling;
};
