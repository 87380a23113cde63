#include "catalogue/QZPathsUnit.h"

const QString QZPaths::top = "/";

QString QZPaths::Child(const QString &parentPath, int id)
{
    return parentPath + QString::number(id) + "/";
}
