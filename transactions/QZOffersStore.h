#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What the shown product offers a search for its counterparts: its values of the shared
// fields (in the order of QZOffersStore::Fields) and its price.
struct QZOfferReference
{
    QStringList values;
    double price = 0;
};

struct QZOfferSearch
{
    int type1 = 0;
    int type2 = 0;
    int categoryId = 0;
    int agentId = 0;
    QList<int> sharedFields;                            // indexes into Fields, in that order
    QStringList values;                                 // the reference's values
    std::optional<std::pair<double, double>> priceWindow; // both bounds included
};

// A free product found for the search, with the names of its category and agent.
struct QZOffer
{
    int id = 0;
    int agentId = 0;
    int categoryId = 0;
    int type = 0;
    int isPublic = 0;
    QString name;
    QString categoryName;
    QString agentName;
};

// The statements of the possible offers. Failures raise.
class QZOffersStore
{
public:
    // The fields of product_details a counterpart may be asked to share, in the order of the
    // page's boxes. A number's value without a details row is "0", a text's the empty text.
    struct Field
    {
        const char *column;
        bool number;
    };
    static const QList<Field> &Fields();

    // The first details row of the product; the defaults of Fields and price 0 without one.
    static QZOfferReference Reference(int productId);
    // Active, free products with details, by name.
    static QList<QZOffer> Find(const QZOfferSearch &search);
};
