#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// An agent as the trees show him.
struct QZAgentRow
{
    int id = 0;
    int parentId = 0;
    QString path;
    int rank = 0;
    QString username;
};
// Moved in memory as it stands when a list of rows grows.
Q_DECLARE_TYPEINFO(QZAgentRow, Q_RELOCATABLE_TYPE);


// An agent as the Agents tab shows him.
struct QZAgentRecord
{
    int parentId = 0;
    QString path;
    int rank = 0;
    QString username, firstname, middlename, lastname, cnp, seria, seriaNumber, socialSecurityNumber;
    QDate borndate;
    int sex = 1;
    QString address, homephone, officephone, mobilephone, email, details;
};

// The statements of table users. Failures raise.
class QZAgentsStore
{
public:
    // Every agent (or only the active ones) by user name.
    static QList<QZAgentRow> All(bool activeOnly);
    static std::optional<QZAgentRow> Row(int id);
    static std::optional<QZAgentRecord> Record(int id);
    static void Deactivate(int id);
};
