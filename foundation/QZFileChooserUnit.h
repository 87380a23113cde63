#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

// One entry of a file chooser's filter: "Label (*.a *.b)".
struct QZFilter
{
    QString label;
    QStringList patterns;
};

// Picks existing files, several at once, through the prompt layer.
class QZOpenDialog : public QObject
{
    Q_OBJECT

public:
    QZOpenDialog(const QString &name, const QString &title, const QList<QZFilter> &filters, QObject *parent = nullptr);

    QString Title() const;
    QString Filter() const;  // in the file dialog's own form
    QStringList Execute() const;  // the picked files; empty when cancelled

private:
    QString title;
    QList<QZFilter> filters;
};

// Picks a folder through the prompt layer.
class QZBrowseDialog : public QObject
{
    Q_OBJECT

public:
    QZBrowseDialog(const QString &name, const QString &statusText, QObject *parent = nullptr);

    QString StatusText() const;
    QString Execute() const;  // the picked folder; empty when cancelled

private:
    QString statusText;
};
