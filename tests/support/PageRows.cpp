#include "tests/support/PageRows.h"

#include <QImage>

namespace
{
// Lighter grey than this is paper: the anti-aliased edges of glyphs and thin rules are ink.
const int paper = 224;

// The longest run of ink along the pixel row, or 0 when it has none.
int LongestInk(const QImage &page, int y)
{
    int longest = 0;
    int run = 0;
    for (int x = 0; x < page.width(); ++x) {
        run = qGray(page.pixel(x, y)) < paper ? run + 1 : 0;
        longest = qMax(longest, run);
    }
    return longest;
}
}

QList<PageRow> PageRows(const QImage &page)
{
    QList<PageRow> rows;
    bool inRow = false;
    for (int y = 0; y < page.height(); ++y) {
        const int ink = LongestInk(page, y);
        const bool rule = ink * 2 > page.width();
        if (ink == 0) {
            inRow = false;
            continue;
        }
        if (inRow && rows.last().rule == rule) {
            rows.last().bottom = y;
            continue;
        }
        rows << PageRow{rule, y, y};
        inRow = true;
    }
    return rows;
}
