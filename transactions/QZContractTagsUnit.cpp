/*
 * Builds the pd and od tag tables from column lists and fills a contract's tags with a product's
 * details or its owner's, from live or archived rows. Values reads the row, maps each column to
 * its text and turns each stored tag into the form searched for the product's role and source.
 * FillFile rewrites a text file. It keeps the file's original bytes and the values gathered so
 * far, so a series of fills on one unchanged file always starts from the same original. FillWord
 * instead runs one replace-all per tag in an open document.
 */
#include "transactions/QZContractTagsUnit.h"

#include "foundation/EQZExceptionUnit.h"
#include "foundation/EQZFileUnit.h"
#include "foundation/QZFileUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZStringUnit.h"
#include "transactions/QZMSWordUnit.h"
#include "transactions/QZTransProductsStore.h"

#include <QHash>

#include <initializer_list>

namespace
{
// The owner-details tags in the order the table lists them; constant, as the tags are filled
// when the program loads.
constexpr std::initializer_list<const char *> ownerTagColumns = {
    "firstname",     "middlename",       "lastname",     "country",         "state",     "city",
    "district",      "street_name",      "street_number", "apartment_number", "block_number",
    "address_details", "homephone",      "officephone",  "mobilephone",     "email",     "cnp",
    "seria",         "seria_number",     "social_security_number", "details"};

// One row per column, with the tag in live main-product form; for example, column "city" with
// source "od" gives <m_od_city>.
template <typename Columns>
QList<QZTagRow> TagRows(const Columns &columns, const QString &source)
{
    QList<QZTagRow> rows;
    for (const char *column : columns)
        rows.append({column, "<m_" + source + "_" + column + ">"});
    return rows;
}

void RequireProduct(int productId)
{
    // A zero id means no product is chosen. It raises before any guard, so the caller sees it.
    if (productId == 0)
        ThrowCoded<EQZException>(1, "No product selected.");
}
}

void QZContractTags::Init_pdTagsArray()
{
    // The pd tags follow the store's details column list in its order.
    QZGuard::RunVoid("QZMainFormContracts::Init_pdTagsArray",
                     [this] { pdTags = TagRows(QZTransProductsStore::DetailsColumns(), "pd"); });
}

void QZContractTags::Init_odTagsArray()
{
    QZGuard::RunVoid("QZMainFormContracts::Init_odTagsArray", [this] { odTags = TagRows(ownerTagColumns, "od"); });
}

QString QZContractTags::SearchedTag(const QString &stored, const QString &live, bool mainProduct, bool archive)
{
    // For example, stored <m_pd_city> with live "_pd_", for the second product from the archive,
    // becomes <s_pd_city> and then <s_tpd_city>.
    QString tag = stored;
    if (!mainProduct)
        tag.replace("<m_", "<s_");
    if (archive)
        tag.replace(live, "_t" + live.mid(1));
    return tag;
}

bool QZContractTags::ReplaceFieldsPDA(const QString &path, int productId, bool mainProduct, bool archive)
{
    return FillFile("QZMainFormContracts::ReplaceFieldsPDA", Table::ProductDetails, path, productId, mainProduct,
                    archive);
}

bool QZContractTags::ReplaceFieldsODA(const QString &path, int productId, bool mainProduct, bool archive)
{
    return FillFile("QZMainFormContracts::ReplaceFieldsODA", Table::OwnerDetails, path, productId, mainProduct,
                    archive);
}

bool QZContractTags::ReplaceFieldsPDMSWord(QZMSWord *word, int productId, bool mainProduct, bool archive)
{
    return FillWord("QZMainFormContracts::ReplaceFieldsPDMSWord", Table::ProductDetails, word, productId,
                    mainProduct, archive);
}

bool QZContractTags::ReplaceFieldsODMSWord(QZMSWord *word, int productId, bool mainProduct, bool archive)
{
    return FillWord("QZMainFormContracts::ReplaceFieldsODMSWord", Table::OwnerDetails, word, productId,
                    mainProduct, archive);
}

std::optional<QList<QPair<QString, QString>>> QZContractTags::Values(Table table, int productId, bool mainProduct,
                                                                     bool archive) const
{
    const QZDetailsSource source = archive ? QZDetailsSource::Archive : QZDetailsSource::Live;
    const bool details = table == Table::ProductDetails;
    const QList<const char *> &columns = details ? QZTransProductsStore::DetailsColumns()
                                                 : QZTransProductsStore::OwnerColumns();
    std::optional<QStringList> texts;
    // Owner data comes back as texts directly. Details come as a row whose texts are taken.
    if (!details)
        texts = QZTransProductsStore::Owner(productId, source);
    else if (const auto row = QZTransProductsStore::Details(productId, source))
        texts = row->texts;
    // Without a row, no values are returned, and the caller leaves the tags untouched.
    if (!texts)
        return std::nullopt;
    QHash<QString, QString> byColumn;
    // This expects one text per column, in the same order as the store's column list.
    for (qsizetype i = 0; i < columns.size(); ++i)
        byColumn.insert(columns[i], texts->at(i));
    QList<QPair<QString, QString>> values;
    // A tag whose column has no text gets an empty value.
    for (const QZTagRow &row : details ? pdTags : odTags)
        values.append({SearchedTag(row.tag, details ? "_pd_" : "_od_", mainProduct, archive), byColumn.value(row.column)});
    return values;
}

bool QZContractTags::FillFile(const char *scope, Table table, const QString &path, int productId, bool mainProduct,
                              bool archive)
{
    RequireProduct(productId);
    // A literal "0" counts as no path, just like a blank one.
    if (path == "0" || QZString::Trim(path).isEmpty())
        ThrowCoded<EQZFile>(2, "Empty path string.");
    if (!QZFile::IsFile(path))
        ThrowCoded<EQZFile>(3, "\"" + path + "\" is not a file.");
    // The guard logs any other failure and answers it with false.
    return QZGuard::Run(scope, false, [&] {
        const auto values = Values(table, productId, mainProduct, archive);
        // A product without a row still counts as success, and the file is left as it was.
        if (!values)
            return true;
        const QString file = QZString::Trim(path);
        const QByteArray current = QZFile::GetFileContentA(file);
        // Null content, unlike empty content, is taken as a failed read.
        if (current.isNull())
            return false;
        // The state is kept only while the path matches and the file still holds the last written
        // bytes. Otherwise the current bytes become the new original. For example, pd then od on
        // one file: the od fill works from the bytes before the pd fill, with both sets of values.
        if (filling.path != file || filling.written != current)
            filling = {file, current, QByteArray(), QZTagValues()};
        for (const auto &[tag, value] : *values)
            filling.values.insert(tag, value);
        // The fill kind comes from the file's path.
        const QByteArray filled = QZTagFill::Fill(filling.original, QZTagFill::KindOf(file), filling.values);
        if (!QZFile::WriteFileContent(file, filled))
            return false;
        // Remembered so the next fill can tell whether the file changed in between.
        filling.written = filled;
        return true;
    });
}

bool QZContractTags::FillWord(const char *scope, Table table, QZMSWord *word, int productId, bool mainProduct,
                              bool archive)
{
    RequireProduct(productId);
    // A null document raises before the guard.
    if (!word)
        ThrowCoded<EQZFile>(2, "Invalid \"LibreOffice Writer\" application.");
    return QZGuard::Run(scope, false, [&] {
        // Without a row, nothing is replaced, and the call still succeeds.
        if (const auto values = Values(table, productId, mainProduct, archive))
            for (const auto &[tag, value] : *values)
                word->_ReplaceString(tag, value, true);
        return true;
    });
}
