#include "platform/report/ReportPages.h"

#include "platform/errors/Exception.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>

namespace
{
// The blocks that separate one record of a block report from the next.
QList<QTextBlock> Separators(const QTextDocument &document)
{
    QList<QTextBlock> separators;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().hasProperty(ReportPages::recordSeparator))
            separators << block;
    return separators;
}

// A new page after each separator that breaks, the text flowing on after the others; set in
// one change, so that the document is laid out again once for all of them.
void SetBreaks(QTextDocument &document, const QList<QTextBlock> &separators, const QList<bool> &breaks)
{
    QTextCursor change(&document);
    change.beginEditBlock();
    for (qsizetype at = 0; at < separators.size(); ++at) {
        QTextBlockFormat format = separators[at].blockFormat();
        const auto policy = breaks[at] ? QTextFormat::PageBreak_AlwaysAfter : QTextFormat::PageBreak_Auto;
        if (format.pageBreakPolicy() == policy)
            continue;
        format.setPageBreakPolicy(policy);
        QTextCursor(separators[at]).setBlockFormat(format);
    }
    change.endEditBlock();
}

// Where the rule below the record after the separator ends: at the next separator's foot, or
// at the document's end for the last record, which has none.
qreal End(const QTextDocument &document, const QList<QTextBlock> &separators, qsizetype at)
{
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    return at + 1 < separators.size() ? layout->blockBoundingRect(separators[at + 1]).bottom()
                                      : layout->documentSize().height();
}

// Lays the document out on pages of that size, each record of a block report that fits on a
// page on one page, with the rule below it: a rule that fit no more would go to the top of the
// next page, which would then start unlike the others.
//
// Qt lays a long document out piece by piece; a block changed before the pieces reach the end
// leaves the blocks past the piece laid out so far without lines: they would print with no rule
// and no spacing. So the layout is finished before the breaks are set, and setting them lays
// out everything below them again. Set one by one from the top, the breaks of a long report
// would lay it out once per page: they are planned from the records' lengths, measured on one
// unbroken page, and set in one change. A record longer than a page, split by Qt, ends lower
// than its length says: the records below the first such one are planned again from where it
// ends.
void LayOut(QTextDocument &document, const QSizeF &page)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    const QList<QTextBlock> separators = Separators(document);
    if (separators.isEmpty()) {
        document.setPageSize(page);
        return;
    }
    // On an unbroken page the breaks of an earlier printing, at another page size, break nothing.
    document.setPageSize(QSizeF(page.width(), -1));
    QList<qreal> lengths;
    for (qsizetype at = 0; at < separators.size(); ++at)
        lengths << End(document, separators, at) - layout->blockBoundingRect(separators[at]).bottom();

    document.setPageSize(page);
    const qreal height = page.height();
    // Every break is set anew: those of an earlier printing go.
    QList<bool> breaks(separators.size());
    QList<qreal> ends(separators.size());
    for (qsizetype from = 0; from < separators.size();) {
        layout->documentSize();
        qreal top = layout->blockBoundingRect(separators[from]).bottom();
        for (qsizetype at = from; at < separators.size(); ++at) {
            const qreal bottom = top + lengths[at];
            breaks[at] = lengths[at] <= height && int(top / height) != int((bottom - 1) / height);
            if (breaks[at])
                top = (int(top / height) + 1) * height;
            ends[at] = top + lengths[at];
            top = ends[at];
        }
        SetBreaks(document, separators, breaks);
        layout->documentSize();
        while (from < separators.size() && qAbs(End(document, separators, from) - ends[from]) <= 1)
            ++from;
        ++from;
    }
}
}

void ReportPages::Print(QTextDocument &document, const QString &title, QPrinter &printer, int scaleX, int scaleY,
                        const std::function<void(int)> &pageDone)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception("The output \"" + printer.outputFileName() + "\" cannot be started.");

    // Device pixels of the printable area; the painter's origin is its top left corner.
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal sx = scaleX / 100.0;
    const qreal sy = scaleY / 100.0;
    QFont bandFont = document.defaultFont();
    bandFont.setPointSizeF(8);
    const qreal band = QFontMetricsF(bandFont, &printer).height() * 2;

    // The body is laid out in unscaled units and painted scaled.
    const QSizeF body(area.width() / sx, (area.height() - 2 * band) / sy);
    document.documentLayout()->setPaintDevice(&printer);
    LayOut(document, body);
    const int pages = document.pageCount();

    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage())
            throw Exception("Page " + QString::number(page + 1) + " cannot be started.");

        painter.save();
        painter.translate(0, band);
        painter.scale(sx, sy);
        const QRectF shown(0, page * body.height(), body.width(), body.height());
        painter.translate(0, -shown.top());
        painter.setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        document.documentLayout()->draw(&painter, context);
        painter.restore();

        painter.setFont(bandFont);
        painter.drawText(QRectF(0, 0, area.width(), band * 0.75), Qt::AlignLeft | Qt::AlignTop, title);
        painter.drawLine(QPointF(0, band * 0.75), QPointF(area.width(), band * 0.75));
        painter.drawText(QRectF(0, area.height() - band * 0.75, area.width(), band * 0.75),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         "Page " + QString::number(page + 1) + " of " + QString::number(pages));
        pageDone(page + 1);
    }
    if (!painter.end())
        throw Exception("The output \"" + printer.outputFileName() + "\" cannot be finished.");
}
