#pragma once

#include <QString>

class ScratchDatabase;

// A trigger of the scratch database for as long as the object lives: it stands for another
// client that acts at the moment of a write. definition is all that follows the trigger's
// name: "AFTER INSERT ON `transactions` FOR EACH ROW UPDATE ...".
class ScopedTrigger
{
public:
    ScopedTrigger(const ScratchDatabase &database, const QString &name, const QString &definition);
    ~ScopedTrigger();
    ScopedTrigger(const ScopedTrigger &) = delete;
    ScopedTrigger &operator=(const ScopedTrigger &) = delete;

private:
    const ScratchDatabase &database;
    QString name;
};
