#pragma once

#include <QString>

class QWidget;

// The text of the pages a print preview shows, as it holds them (it is not asked to paint them
// again): its pages drawn into a PDF file at path and read back in the order drawn. Fails the
// test when the window holds no preview.
QString PreviewPages(QWidget *preview, const QString &path);
