#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class QZRow;

struct QZProductRow
{
    int id = 0;
    int agentId = 0;
    int categoryId = 0;
    QString name;
    int type = 0;
    int isPublic = 0;
};
// Moved in memory as it stands when a list of rows grows.
Q_DECLARE_TYPEINFO(QZProductRow, Q_RELOCATABLE_TYPE);


// The statements of table products. Failures raise.
class QZProductsStore
{
public:
    // The agent's products (only the active ones, only those in no open transaction, as asked)
    // by type and name.
    static QList<QZProductRow> OfAgent(int agentId, bool activeOnly, bool openOnly);
    static std::optional<QZProductRow> Row(int id);
    static void Deactivate(int id);
    // A row read with the columns id, agent_id, category_id, product_name, type and public.
    static QZProductRow FromRow(const QZRow &row);
};
