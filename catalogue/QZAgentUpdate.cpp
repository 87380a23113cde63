#include "catalogue/QZAgentUpdate.h"

#include "catalogue/QZAgentsStore.h"
#include "foundation/QZChangeUnit.h"

QList<int> QZAgentUpdate::Write(int id, int rank, const QVariantHash &person)
{
    QList<int> demoted;
    QZChange::RunToEnd([&](bool) {
        const QZTableLocks locks({"users", "transactions"});
        if (rank > 0) {
            for (const int below : QZAgentsStore::AdministratorsBelow(id))
                if (!demoted.contains(below))
                    demoted << below;
            QZAgentsStore::DemoteAdministratorsBelow(id);
        }
        QZAgentsStore::Update(id, rank, person);
        QZAgentsStore::RenameInTransactions(id, person.value("username").toString());
    });
    return demoted;
}
