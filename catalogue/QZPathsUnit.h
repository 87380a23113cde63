#pragma once

#include <QString>

#include <exception>

// The hierarchy paths of agents and categories: "/", then the ids from the top down to the row,
// each followed by "/".
class QZPaths
{
public:
    // The parent's path of a top-level category.
    static const QString top;

    // A new row's path: its parent's path, its id and "/".
    static QString Child(const QString &parentPath, int id);

    // Gives a row just inserted its path. When that write fails the row is deleted again and
    // the failure raised: no row is left without its path.
    template <typename Store>
    static QString SetNewPath(int id, const QString &parentPath)
    {
        const QString path = Child(parentPath, id);
        try {
            Store::SetPath(id, path);
        } catch (const std::exception &) {
            Store::Delete(id);
            throw;
        }
        return path;
    }
};
