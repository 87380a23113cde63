#include "platform/report/ReportRenderer.h"

#include <QDate>
#include <QDateTime>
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

void Paragraph(QTextCursor &cursor, const QString &text, const QTextCharFormat &format,
               Qt::Alignment alignment = Qt::AlignLeft, qreal spaceAbove = 0)
{
    QTextBlockFormat block;
    block.setAlignment(alignment);
    block.setTopMargin(spaceAbove);
    block.setBottomMargin(6);
    cursor.insertBlock(block, format);
    cursor.insertText(text);
}

QTextTable *Table(QTextCursor &cursor, int rows, int columns, bool ruled)
{
    QTextTableFormat format;
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setBorder(ruled ? 0.5 : 0);
    format.setBorderCollapse(true);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    if (ruled)
        format.setHeaderRowCount(1);
    else
        format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 35),
                                          QTextLength(QTextLength::PercentageLength, 65)});
    return cursor.insertTable(rows, columns, format);
}

void Cell(QTextTable *table, int row, int column, const QString &text, bool bold)
{
    QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
    cell.insertText(text, Characters(bodySize, bold));
}

void TableOf(QTextCursor &cursor, const ReportLayout &layout, const ReportRows &rows)
{
    const QList<ReportField> &fields = layout.sections.first().fields;
    QTextTable *table = Table(cursor, int(rows.records.size()) + 1, int(fields.size()), true);
    for (int column = 0; column < fields.size(); ++column) {
        Cell(table, 0, column, fields[column].label, true);
        for (int record = 0; record < rows.records.size(); ++record)
            Cell(table, record + 1, column,
                 ReportRenderer::Printed(rows.Value(record, fields[column].field), layout.dateFormat), false);
    }
    cursor.movePosition(QTextCursor::End);
}

void BlockOf(QTextCursor &cursor, const ReportLayout &layout, const ReportRows &rows, int record)
{
    for (const ReportSection &section : layout.sections) {
        if (!section.caption.isEmpty())
            Paragraph(cursor, section.caption, Characters(11, true), Qt::AlignLeft, 8);
        QTextTable *table = Table(cursor, int(section.fields.size()), 2, false);
        for (int line = 0; line < section.fields.size(); ++line) {
            const ReportField &field = section.fields[line];
            Cell(table, line, 0, field.label, true);
            Cell(table, line, 1, ReportRenderer::Printed(rows.Value(record, field.field), layout.dateFormat), false);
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
            cursor.insertBlock(rule);
        }
        BlockOf(cursor, layout, rows, record);
    }
    return document;
}
