/*
 * Decides from a file name alone whether it is of a contract kind. The lower-cased last suffix is
 * kept only when it is made of letters and digits. That suffix is looked up in a fixed list, which
 * also fills the refusal text.
 */
#include "platform/launcher/ContractKinds.h"

#include <QFileInfo>

#include <algorithm>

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
    // suffix() is what follows the last dot, so "deal.final.DOCX" gives "docx"; a name with no dot
    // gives empty.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // A dot inside the name ("~0.5~deal") starts no extension.
    const bool extension = std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return c.isLetterOrNumber(); });
    // An empty suffix passes all_of and stays empty, which Known never holds, so IsKnown refuses
    // it.
    return extension ? suffix : QString();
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
