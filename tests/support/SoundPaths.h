#pragma once

#include <QStringList>

class ScratchDatabase;

// The rows of users and categories whose path is not their parent's path (or "/" at the top)
// with their id, and the products whose path columns are not the paths of their agent and
// category: one line per statement that finds some, with their ids. Empty for a sound hierarchy.
QStringList UnsoundPaths(const ScratchDatabase &database);
