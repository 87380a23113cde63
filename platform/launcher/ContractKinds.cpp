#include "platform/launcher/ContractKinds.h"

#include <QFileInfo>

namespace ContractKinds
{
const QStringList &Known()
{
    static const QStringList kinds{"docx", "docm", "doc",   "dotx", "dotm", "dot",
                                   "mht",  "mhtml", "html", "htm",  "rtf",  "txt"};
    return kinds;
}

QString KindOf(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toLower();
}

bool IsKnown(const QString &fileName)
{
    return Known().contains(KindOf(fileName));
}

QString Refusal(const QString &fileName)
{
    const QString kind = KindOf(fileName);
    return "Documents of kind \"" + (kind.isEmpty() ? QString("none") : kind)
           + "\" are not stored, opened or printed as contracts.\n\n"
             "Please use a document of one of these kinds: "
           + Known().join(", ") + ".";
}
}
