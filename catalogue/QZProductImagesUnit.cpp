/*
 * Reads and writes product pictures in one of two tables, chosen once by the mode. Reads (Names,
 * Exists, Read) select from the source that From builds through QZArchiveCopies. Writes (Insert,
 * Replace, Delete) go through WriteNamed, which checks under QZProductParent::WriteRow whether the
 * name is present as the caller expects and only then runs the statement. Decode picks the
 * decoder's format from the file's extension through Format.
 */
#include "catalogue/QZProductImagesUnit.h"

#include "catalogue/QZArchiveCopies.h"
#include "foundation/QZFileUnit.h"
#include "foundation/QZMainConfigUnit.h"

#include <QFileInfo>
#include <QImage>

namespace
{
struct NamedImage
{
    QString name;
    QByteArray bytes;
};
}

// table can use archived because members are initialized in declaration order, and archived is
// declared before table.
QZProductImages::QZProductImages(int mode, QZProductParent::Rights rights_, QString shownName_)
    : archived(mode == Archived), table(archived ? "trans_product_images" : "product_images"), rights(rights_),
      shownName(std::move(shownName_))
{
}

std::optional<QZProductImages> QZProductImages::ForMode(int mode, const QString &shownName)
{
    // Only modes 0 and 1 make an object: mode 2 gives none. Here rights are always AgentOrPublic.
    if (mode != Live && mode != Archived)
        return std::nullopt;
    return QZProductImages(mode, QZProductParent::Rights::AgentOrPublic, shownName);
}

QString QZProductImages::Of(int productId, const QString &name, QZValues &values) const
{
    return QZArchiveCopies::ProductRows(table, archived, productId, values, "image_name=:p_image_name",
                                        {{"p_image_name", name}});
}

QString QZProductImages::From(int productId, const std::optional<QString> &name, QZValues &values) const
{
    // Without a name, the source covers all of the product's pictures, as Names needs.
    if (!name)
        return QZArchiveCopies::ProductSource(table, archived, productId, values);
    return QZArchiveCopies::ProductSource(table, archived, productId, values, "image_name=:p_image_name",
                                          {{"p_image_name", *name}});
}

QStringList QZProductImages::Names(int productId) const
{
    QZValues values;
    const QString from = From(productId, std::nullopt, values);
    return QZSql::Rows<QString>("SELECT image_name FROM " + from + " ORDER BY image_name ASC", values,
                                [](const QZRow &row) { return row.Text("image_name"); });
}

bool QZProductImages::Exists(int productId, const QString &name) const
{
    QZValues values;
    const QString from = From(productId, name, values);
    // Any positive count counts as existing.
    return QZSql::Count("SELECT COUNT(*) AS num FROM " + from, values) > 0;
}

bool QZProductImages::Holds(const QString &condition, const QZValues &values) const
{
    // The condition from Of is tested against the table itself, not against From's source.
    return QZSql::Count("SELECT COUNT(*) AS num FROM " + table + " WHERE " + condition, values) > 0;
}

bool QZProductImages::WriteNamed(int productId, const QString &name, bool named,
                                 const std::function<void(const QString &condition, QZValues &values)> &write) const
{
    bool asSeen = false;
    // The presence check and the write both run inside WriteRow's callback, so the statement runs
    // under the same locks that the check saw. For example, Insert of "a.jpg" (named false) on a
    // product that already has "a.jpg" gives Holds true, so asSeen is false and nothing is
    // written.
    QZProductParent::WriteRow(productId, table, archived, rights, shownName, [&] {
        QZValues values;
        const QString condition = Of(productId, name, values);
        asSeen = Holds(condition, values) == named;
        if (asSeen)
            write(condition, values);
    });
    return asSeen;
}

bool QZProductImages::Insert(int productId, const QString &name, const QByteArray &bytes) const
{
    // Insert ignores the condition and writes product_id directly, since there is no row to match.
    return WriteNamed(productId, name, false, [&](const QString &, QZValues &) {
        QZSql::Execute("INSERT INTO " + table
                           + "(product_id, image_name, img) VALUES(:p_product_id, :p_image_name, :p_img)",
                       {{"p_product_id", productId}, {"p_image_name", name}, {"p_img", bytes}});
    });
}

bool QZProductImages::Replace(int productId, const QString &name, const QByteArray &bytes) const
{
    return WriteNamed(productId, name, true, [&](const QString &condition, QZValues &values) {
        // The picture's value is appended to the condition's values, so one list binds both the
        // SET and the WHERE.
        values.append({"p_img", bytes});
        QZSql::Execute("UPDATE " + table + " SET img=:p_img WHERE " + condition, values);
    });
}

std::optional<QByteArray> QZProductImages::Read(int productId, const QString &name) const
{
    QZValues values;
    const QString from = From(productId, name, values);
    return QZSql::FirstRow<QByteArray>("SELECT img FROM " + from, values,
                                       [](const QZRow &row) { return row.Bytes("img"); });
}

QPixmap QZProductImages::Picture(int productId, const QString &name) const
{
    // A missing picture is decoded from empty bytes, which gives a null picture.
    return Decode(Read(productId, name).value_or(QByteArray()), name);
}

bool QZProductImages::Delete(int productId, const QString &name) const
{
    return WriteNamed(productId, name, true, [&](const QString &condition, const QZValues &values) {
        QZSql::Execute("DELETE FROM " + table + " WHERE " + condition, values);
    });
}

bool QZProductImages::IsAcceptedKind(const QString &name)
{
    return Format(name) != nullptr;
}

const char *QZProductImages::Format(const QString &name)
{
    // Lower-cased first, so "PHOTO.JPEG" maps to "JPG".
    const QString extension = QFileInfo(name).suffix().toLower();
    return extension == "gif"                         ? "GIF"
           : extension == "jpg" || extension == "jpeg" ? "JPG"
           : extension == "bmp"                        ? "BMP"
                                                       : nullptr;
}

QPixmap QZProductImages::Decode(const QByteArray &bytes, const QString &name)
{
    const char *format = Format(name);
    if (!format || bytes.isEmpty())
        return QPixmap();
    // Bytes that do not decode in the given format give a null image, and so a null picture.
    return QPixmap::fromImage(QImage::fromData(bytes, format));
}

QPixmap QZProductImages::DefaultPicture()
{
    const QString file = mainConfig->noImagePath;
    // When the configured file exists but does not decode, the result is null and the stored
    // default is not tried.
    if (QFileInfo(file).isFile())
        return Decode(QZFile::GetFileContentA(file), file);
    return StoredDefaultPicture();
}

QPixmap QZProductImages::StoredDefaultPicture()
{
    // Always read from product_images, whatever the mode, taking the first row of product 0.
    const auto stored = QZSql::FirstRow<NamedImage>(
        "SELECT image_name, img FROM product_images WHERE product_id=0", {},
        [](const QZRow &row) { return NamedImage{row.Text("image_name"), row.Bytes("img")}; });
    return stored ? Decode(stored->bytes, stored->name) : QPixmap();
}
