#include "platform/report/ReportRenderer.h"

#include "platform/report/ReportPages.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace
{
QTextCharFormat Characters(qreal pointSize, bool bold)
{
    QTextCharFormat format;
    format.setFontPointSize(pointSize);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

const qreal bodySize = 9;

void Paragraph(QTextCursor &cursor, const QString &text, const QTextCharFormat &format)
{
    QTextBlockFormat block;
    block.setBottomMargin(6);
    cursor.insertBlock(block, format);
    cursor.insertText(text);
}

// A table across the page: ruled with a heading row that every page repeats, or unruled with
// label/value pairs side by side (label columns narrower) under an optional caption row.
QTextTable *Table(QTextCursor &cursor, int rows, int columns, bool ruled, int headingRows)
{
    QTextTableFormat format;
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setBorder(ruled ? 0.5 : 0);
    format.setBorderCollapse(true);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setHeaderRowCount(headingRows);
    if (!ruled) {
        QList<QTextLength> widths;
        for (int pair = 0; pair < columns / 2; ++pair)
            widths << QTextLength(QTextLength::PercentageLength, 22) << QTextLength(QTextLength::PercentageLength, 28);
        format.setColumnWidthConstraints(widths);
    }
    return cursor.insertTable(rows, columns, format);
}

// The widest a printed picture gets, in the document's pixels (a 96 dpi inch each): it fits a
// value column of a block.
const int pictureWidth = 160;

void Cell(QTextTable *table, int row, int column, const QString &text, bool bold)
{
    QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
    cell.insertText(text, Characters(bodySize, bold));
}

// Each picture of the value (the bytes of one, or a list of them) side by side; what does not
// decode is left out.
void Pictures(QTextTable *table, int row, int column, const QVariant &value)
{
    const QVariantList pictures = value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList{value};
    QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
    QTextDocument *document = table->document();
    for (const QVariant &bytes : pictures) {
        const QImage picture = QImage::fromData(bytes.toByteArray());
        if (picture.isNull())
            continue;
        static int made = 0;
        const QUrl name("picture:" + QString::number(++made));
        document->addResource(QTextDocument::ImageResource, name, picture);
        QTextImageFormat format;
        format.setName(name.toString());
        const qreal width = qMin(pictureWidth, picture.width());
        format.setWidth(width);
        format.setHeight(picture.height() * width / picture.width());
        cell.insertImage(format);
        cell.insertText(" ");
    }
}

// The value of a field as its kind prints it.
void Value(QTextTable *table, int row, int column, const ReportField &field, const QVariant &value,
           const QString &dateFormat)
{
    if (field.kind == ReportField::Kind::Image) {
        Pictures(table, row, column, value);
        return;
    }
    QString text = ReportRenderer::Printed(value, dateFormat);
    // A phone field left empty is stored with a zero in every digit place.
    static const QRegularExpression noDigits("^[0\\D]*$");
    if (field.kind == ReportField::Kind::Phone && noDigits.match(text).hasMatch())
        text.clear();
    Cell(table, row, column, text, false);
}

void TableOf(QTextCursor &cursor, const ReportLayout &layout, const ReportRows &rows)
{
    const QList<ReportField> &fields = layout.sections.first().fields;
    QTextTable *table = Table(cursor, int(rows.records.size()) + 1, int(fields.size()), true, 1);
    for (int column = 0; column < fields.size(); ++column) {
        Cell(table, 0, column, fields[column].label, true);
        for (int record = 0; record < rows.records.size(); ++record)
            Value(table, record + 1, column, fields[column], rows.Value(record, fields[column].field), layout.dateFormat);
    }
    cursor.movePosition(QTextCursor::End);
}

// Two label/value pairs to a line, in field order, so that a record takes half the height. A
// section's caption is its table's heading row: it never stands alone at the foot of a page,
// and a section that goes on over a page break is named again.
const int pairsPerLine = 2;

void BlockOf(QTextCursor &cursor, const ReportLayout &layout, const ReportRows &rows, int record)
{
    for (const ReportSection &section : layout.sections) {
        if (!section.AppliesTo(section.whenField.isEmpty() ? QVariant() : rows.Value(record, section.whenField)))
            continue;
        const int heading = section.caption.isEmpty() ? 0 : 1;
        const int lines = int(section.fields.size() + pairsPerLine - 1) / pairsPerLine;
        QTextTable *table = Table(cursor, heading + lines, 2 * pairsPerLine, false, heading);
        if (heading) {
            table->mergeCells(0, 0, 1, 2 * pairsPerLine);
            QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
            QTextBlockFormat spaced;
            spaced.setTopMargin(6);
            cell.setBlockFormat(spaced);
            cell.insertText(section.caption, Characters(11, true));
        }
        for (int at = 0; at < section.fields.size(); ++at) {
            const ReportField &field = section.fields[at];
            const int line = heading + at / pairsPerLine;
            const int column = 2 * (at % pairsPerLine);
            Cell(table, line, column, field.label, true);
            Value(table, line, column + 1, field, rows.Value(record, field.field), layout.dateFormat);
        }
        cursor.movePosition(QTextCursor::End);
    }
}
}

QString ReportRenderer::Printed(const QVariant &value, const QString &dateFormat)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(dateFormat.isEmpty() ? QString("yyyy-MM-dd") : dateFormat);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(dateFormat.isEmpty() ? QString("yyyy-MM-dd hh:mm:ss") : dateFormat);
    default:
        return value.toString();
    }
}

std::unique_ptr<QTextDocument> ReportRenderer::Render(const ReportLayout &layout, const ReportRows &rows)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    QTextCursor cursor(document.get());

    QTextBlockFormat title;
    title.setAlignment(Qt::AlignHCenter);
    title.setBottomMargin(12);
    cursor.setBlockFormat(title);
    cursor.insertText(layout.title, Characters(16, true));

    if (rows.records.isEmpty()) {
        Paragraph(cursor, "No records.", Characters(bodySize, false));
        return document;
    }
    if (layout.style == ReportLayout::Style::Table) {
        TableOf(cursor, layout, rows);
        return document;
    }
    for (int record = 0; record < rows.records.size(); ++record) {
        if (record > 0) {
            // A rule between records.
            QTextBlockFormat rule;
            rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
            rule.setTopMargin(6);
            rule.setBottomMargin(6);
            rule.setProperty(ReportPages::recordSeparator, true);
            cursor.insertBlock(rule);
        }
        BlockOf(cursor, layout, rows, record);
    }
    return document;
}
