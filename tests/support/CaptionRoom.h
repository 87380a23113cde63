#pragma once

#include <QFont>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QStringList>

#include <functional>

class QWidget;

// Walks every caption a shown window holds (labels, check boxes, radio buttons, push buttons,
// group box titles, tab texts, the chosen entries of drop-down lists and the column headers of
// lists), bringing forward each page of its tab widgets in turn, and
// compares the room each text has on the screen with what the text needs in the widget's font.
// Returns one line for each caption cut off; empty when all show whole.
QStringList CutCaptions(QWidget &window);

// The application's font at pointSize (0: the platform's own size) while it lives.
class ScopedPointSize
{
public:
    explicit ScopedPointSize(int pointSize);
    ~ScopedPointSize();
    ScopedPointSize(const ScopedPointSize &) = delete;
    ScopedPointSize &operator=(const ScopedPointSize &) = delete;

private:
    const QFont platformFont;
};

// A captions table: each window built anew for each row, in the platform's font and in a larger
// desktop font.
using WindowBuilder = std::function<QWidget *()>;
Q_DECLARE_METATYPE(WindowBuilder)

void AddCaptionRows(const QList<QPair<const char *, WindowBuilder>> &windows);
// Builds the current row's window in its font, shows it at its starting size and verifies that
// no caption is cut off.
void VerifyCaptionsWhole();
