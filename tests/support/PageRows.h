#pragma once

#include <QList>

class QImage;

// A row of what a reader sees down a page: a rule drawn across it, or a line of text (every
// pixel row with ink down to the next blank one).
struct PageRow
{
    bool rule = false;
    int top = 0;        // the first and last pixel rows of the page image it takes
    int bottom = 0;
};

// The rows of a page image, top to bottom. A pixel row belongs to a rule when one unbroken run
// of ink crosses half the page; text never draws one that long.
QList<PageRow> PageRows(const QImage &page);
