#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QStringList>

#include <functional>
#include <utility>

class QTreeWidget;

// A user's clicks and keys on a list of pictures, through real mouse and key events, and which
// picture the preview beside it shows after each one.
namespace PreviewSteps
{
struct Picture
{
    QString name;
    QByteArray bytes;
    QSize size;
};

// Three pictures, each of its own size, so that the one shown is known by its size.
QList<Picture> Pictures();

// Each case: its name, then its steps, each followed by what is seen after it. A step is
// "click <row>", "shift-click <row>", "ctrl-click <row>" or a key ("Down", "Shift+Down",
// "Ctrl+Space") or the focus coming into the list; what is seen is "<picture shown> | <selected
// rows>", where a picture not of the list reads "another picture".
QList<std::pair<QString, QStringList>> Cases();

// Runs the steps of a case on the shown list; returns them, each followed by what was seen
// after it. shown gives the size of the picture the preview shows.
QStringList Run(QTreeWidget *list, const std::function<QSize()> &shown, const QStringList &steps);
}
