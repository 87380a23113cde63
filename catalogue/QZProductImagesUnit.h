#pragma once

#include "catalogue/QZProductParent.h"
#include "foundation/QZSqlUnit.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The pictures of products: the live ones in product_images, or the archived copies of a
// finalized transaction in trans_product_images, the table chosen by the mode alone.
// The statements raise on failure. The writes run under the locks of QZProductParent::WriteRow:
// a live picture only while its product is active and may take it from a user with rights
// (else EQZRefused, nothing written); an archived one while its finalized transaction is the
// user's and whole. Each
// answers whether the name was as the caller saw it before (free for Insert, the product's for
// Replace and Delete), since another client may have changed it meanwhile; when it was not,
// nothing is written.
class QZProductImages
{
public:
    enum Mode { Live = 0, Archived = 1 };

    // rights: who may change a live product's pictures; shownName: the product's name as the
    // user was shown it, for the refusal of an archived picture whose transaction is gone.
    explicit QZProductImages(int mode = Live,
                             QZProductParent::Rights rights = QZProductParent::Rights::AgentOrPublic,
                             QString shownName = QString());
    // The pictures of mode 0 or 1; none for another mode.
    static std::optional<QZProductImages> ForMode(int mode, const QString &shownName);

    // The product's image names, by name.
    QStringList Names(int productId) const;
    bool Exists(int productId, const QString &name) const;
    bool Insert(int productId, const QString &name, const QByteArray &bytes) const;
    // The bytes of the product's picture of that name.
    bool Replace(int productId, const QString &name, const QByteArray &bytes) const;
    // The stored bytes; none when there is no such picture.
    std::optional<QByteArray> Read(int productId, const QString &name) const;
    // The stored picture decoded; a null picture when it is gone or does not decode.
    QPixmap Picture(int productId, const QString &name) const;
    bool Delete(int productId, const QString &name) const;

    // Whether the name's extension is of a kind of picture the store takes: gif, jpg, jpeg or
    // bmp, in any case.
    static bool IsAcceptedKind(const QString &name);
    // The picture in bytes, decoded as the name's extension says; a null picture for a kind
    // that is not accepted or bytes that do not decode.
    static QPixmap Decode(const QByteArray &bytes, const QString &name);
    // no_image.gif of the program folder when it is there, else StoredDefaultPicture; a null
    // picture when neither decodes.
    static QPixmap DefaultPicture();
    // The stored row of product 0 of product_images, decoded in memory.
    static QPixmap StoredDefaultPicture();

private:
    // The decoder's format for the name's extension; nullptr for a kind that is not accepted.
    static const char *Format(const QString &name);
    // The condition that a row is the product's picture of that name, its values appended to
    // values, for a write. An archived picture is found by its product's copies
    // (QZArchiveCopies::OfProduct), never through the key by name.
    QString Of(int productId, const QString &name, QZValues &values) const;
    // The product's picture of that name, or all its pictures without a name, as a SELECT reads
    // them: "<table> ... WHERE ...", through QZArchiveCopies::ProductSource.
    QString From(int productId, const std::optional<QString> &name, QZValues &values) const;
    // Whether a row meets the condition.
    bool Holds(const QString &condition, const QZValues &values) const;
    // Under the locks, write while the product has a picture of that name (named) or has none,
    // given the condition of that picture's rows; whether it ran.
    bool WriteNamed(int productId, const QString &name, bool named,
                    const std::function<void(const QString &condition, QZValues &values)> &write) const;

    bool archived;
    QString table;
    QZProductParent::Rights rights;
    QString shownName;
};
