/*
 * Named wrappers around the prompt layer's file and folder pickers. Each keeps its title or status
 * text and hands it to Prompt on every Execute.
 */
#include "foundation/QZFileChooserUnit.h"

#include "platform/prompt/Prompt.h"

QZOpenDialog::QZOpenDialog(const QString &name, const QString &title_, const QList<QZFilter> &filters_, QObject *parent)
    : QObject(parent), title(title_), filters(filters_)
{
    setObjectName(name);
}

QString QZOpenDialog::Title() const
{
    return title;
}

QString QZOpenDialog::Filter() const
{
    QStringList entries;
    for (const QZFilter &filter : filters)
        entries << filter.label + " (" + filter.patterns.join(' ') + ")";
    return entries.join(";;");
}

QStringList QZOpenDialog::Execute() const
{
    return Prompt::OpenFiles(title, Filter());
}

QZBrowseDialog::QZBrowseDialog(const QString &name, const QString &statusText_, QObject *parent)
    : QObject(parent), statusText(statusText_)
{
    setObjectName(name);
}

QString QZBrowseDialog::StatusText() const
{
    return statusText;
}

QString QZBrowseDialog::Execute() const
{
    return Prompt::Folder(statusText);
}
