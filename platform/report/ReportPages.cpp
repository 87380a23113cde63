#include "platform/report/ReportPages.h"

#include "platform/errors/Exception.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>

namespace
{
// Each record that would straddle a page break but fits on one page starts a new page. A record
// is measured with the rule below it: a rule that fits no more goes to the top of the next page,
// which would then start unlike the others. The layout below a moved record shifts, so every
// record is measured after the ones above it.
// A document printed before, at another page size, drops the breaks made for that one first.
void KeepRecordsTogether(QTextDocument &document, qreal pageHeight)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    // Qt lays a long document out piece by piece. A block changed before the pieces reach the
    // end leaves the blocks past the piece laid out so far without lines: they would print with
    // no rule and no spacing on the later pages. Laid out to the end first, each change below
    // lays out everything after it.
    layout->documentSize();
    QList<QTextBlock> separators;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (!format.hasProperty(ReportPages::recordSeparator))
            continue;
        separators << block;
        if (format.pageBreakPolicy() == QTextFormat::PageBreak_Auto)
            continue;
        format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        QTextCursor(block).setBlockFormat(format);
    }
    for (int at = 0; at < separators.size(); ++at) {
        const qreal top = layout->blockBoundingRect(separators[at]).bottom();
        const qreal bottom = at + 1 < separators.size() ? layout->blockBoundingRect(separators[at + 1]).bottom()
                                                        : layout->documentSize().height();
        if (bottom - top > pageHeight || int(top / pageHeight) == int((bottom - 1) / pageHeight))
            continue;
        QTextBlockFormat format = separators[at].blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
        QTextCursor(separators[at]).setBlockFormat(format);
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
    document.setPageSize(body);
    KeepRecordsTogether(document, body.height());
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
