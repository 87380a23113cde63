#pragma once

#include "records/QZSearchStore.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantHash>

#include <functional>
#include <optional>

// A row of contacts as the lists show it: its flags and the text of every person column by
// name (a NULL as the empty text).
struct QZContact
{
    int id = 0;
    int active = 0;
    int isPublic = 0;
    QHash<QString, QString> texts;
};

// The statements over table contacts. The column of a search comes only from the fixed list
// here; every value is bound. A write to a contact also requires it to belong to the agent
// given, so that nobody changes another agent's contacts. Failures raise.
class QZContactsStore
{
public:
    // The twenty person columns that a contact list searches, in the order of its column list.
    static const QList<QZSearchColumn> &Columns();

    // The agent's contacts of that activity, sorted by the person columns in the order of
    // Columns(), each handed over as it is read. With a text, only those whose column holds it
    // (LIKE: "%" and "_" are wildcards; NULL never matches); with a text and no column, none.
    static void List(int agentId, bool active, const QZSearchColumn *column, const QString &text,
                     const std::function<void(const QZContact &)> &take);
    // Every contact of the agent, active ones first, filtered as List does, with its details
    // text under "details".
    static void ListAll(int agentId, const QZSearchColumn *column, const QString &text,
                        const std::function<void(const QZContact &)> &take);

    // The contact's row, whoever owns it, by column with "public" as a number; none without one.
    static std::optional<QVariantHash> Row(int id);
    // The new contact, active, of agentId, from the values by column ("public" and the person
    // columns of QZPersonFields). Under the locks of contacts and users the agent is looked at
    // again: one who is gone, no longer the user's or inactive refuses it (EQZRefused, told by
    // agentName) before it is written.
    static void Insert(int agentId, const QString &agentName, const QVariantHash &values);
    // The rows matched: 0 when the contact is gone or is not agentId's.
    static int Update(int id, int agentId, const QVariantHash &values);
    // Only a contact that is not so yet: 0 also when another user activated or deactivated it.
    static int SetActive(int id, int agentId, bool active);
    // Only a deactivated contact; 0 also when it is active again.
    static int Delete(int id, int agentId);
};
