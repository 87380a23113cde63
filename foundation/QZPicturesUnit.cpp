/*
 * Paints every icon of the program in code. Each small drawing function draws one shape on a 16 by
 * 16 grid. Painted renders a drawing at three pixel sizes into one QIcon, and WithInactive pairs
 * each drawing with a copy stamped by Prohibited. The public functions put these icons into lists
 * whose order is the index their users rely on. An insertion or reordering therefore shifts every
 * later index, and the Tab and Menu enums must keep following Tabs and Menus.
 */
#include "foundation/QZPicturesUnit.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <functional>

namespace QZPictures
{
namespace
{
using Draw = std::function<void(QPainter &)>;

// Every picture is drawn on a 16 x 16 grid; the icon holds it at 16, 32 and 64 pixels.
QIcon Painted(const Draw &draw)
{
    QIcon icon;
    // Three sizes give QIcon a pixmap near each size it is asked for, rather than one scaled far
    // from its own.
    for (int side : {16, 32, 64}) {
        QPixmap pixmap(side, side);
        // A new QPixmap's contents are undefined, so it is cleared to transparent before any shape
        // is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scaling by side / 16 lets every drawing work in grid units. A grid point at 8 lands on
        // pixel 16 at side 32, and on pixel 32 at side 64.
        painter.scale(side / 16.0, side / 16.0);
        draw(painter);
        // The painter is ended before the pixmap is copied into the icon, so the icon gets the
        // finished drawing.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPen Outline(const QColor &color, qreal width = 0.8)
{
    // The default width of 0.8 grid units is 0.8 pixels at side 16 and 3.2 at side 64. Round caps
    // and joins keep the corners of thin lines blunt.
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Person(QPainter &p, const QColor &color, qreal x = 0, qreal y = 0, qreal size = 1)
{
    // save and restore undo the translate and scale, so a caller that places a smaller figure
    // keeps its own coordinates for whatever it draws next.
    p.save();
    p.translate(x, y);
    p.scale(size, size);
    p.setPen(Outline(color.darker(150)));
    p.setBrush(color);
    // drawChord takes angles in sixteenths of a degree. 0 to 180 * 16 is the upper half of the 11
    // by 12 ellipse, from y 9 down to its centre at y 15.
    p.drawChord(QRectF(2.5, 9, 11, 12), 0, 180 * 16);
    p.setBrush(QColor(0xf3, 0xd1, 0xb0));
    p.drawEllipse(QRectF(5, 2, 6, 6));
    p.restore();
}

void Star(QPainter &p, const QPointF &centre, qreal radius, const QColor &color)
{
    QPolygonF star;
    // There are ten points, alternating between radius and 0.45 of it, starting straight up at
    // -pi/2 and stepping pi/5. Point 0 is the top tip; point 1 is an inner corner at -54 degrees.
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? radius * 0.45 : radius;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        star << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    p.setPen(Outline(color.darker(160), 0.5));
    p.setBrush(color);
    p.drawPolygon(star);
}

void House(QPainter &p, const QColor &color)
{
    p.setPen(Outline(color.darker(170)));
    p.setBrush(QColor(0xfa, 0xf6, 0xee));
    // The wall comes first, so the roof drawn after it covers the wall's top edge between y 7.5
    // and 8.5.
    p.drawRect(QRectF(3, 7.5, 10, 7));
    p.setBrush(color);
    p.drawPolygon(QPolygonF({QPointF(1, 8.5), QPointF(8, 1.5), QPointF(15, 8.5)}));
    p.drawRect(QRectF(7, 10, 2.5, 4.5));
}

void Folder(QPainter &p, bool open)
{
    const QColor yellow(0xf2, 0xc1, 0x4e);
    p.setPen(Outline(yellow.darker(170)));
    p.setBrush(yellow.darker(110));
    QPainterPath back;
    back.moveTo(1, 14.5);
    back.lineTo(1, 3);
    back.lineTo(6, 3);
    back.lineTo(7.5, 4.5);
    back.lineTo(15, 4.5);
    back.lineTo(15, 14.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(yellow.lighter(115));
    // Open, the front sheet leans right and reaches x 16, the grid's edge. Closed, it is a
    // rectangle over the lower part of the back sheet.
    if (open)
        p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(16, 7.5), QPointF(13.5, 14.5), QPointF(1, 14.5)}));
    else
        p.drawRect(QRectF(1, 6.5, 14, 8));
}

void Document(QPainter &p)
{
    p.setPen(Outline(QColor(0x70, 0x70, 0x70)));
    p.setBrush(Qt::white);
    // The page's top right corner is cut from (10,1) to (13,4) before the four text lines are
    // drawn.
    p.drawPolygon(QPolygonF({QPointF(3, 1), QPointF(10, 1), QPointF(13, 4), QPointF(13, 15), QPointF(3, 15)}));
    p.setPen(Outline(QColor(0x5b, 0x8d, 0xd6), 0.9));
    for (qreal y : {6.0, 8.5, 11.0, 13.0})
        p.drawLine(QPointF(5, y), QPointF(11, y));
}

void Magnifier(QPainter &p)
{
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 2.4, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn before the lens, so the lens covers the handle's inner end.
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    p.setPen(Outline(QColor(0x2c, 0x5a, 0xa0), 1.6));
    p.setBrush(QColor(0xd8, 0xe8, 0xfa));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
}

void Arrow(QPainter &p, const QPointF &from, const QPointF &to, const QColor &color)
{
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // unit is the shaft's direction at length 1 and normal is its perpendicular. The head's
    // strokes end 3 units back and 2.5 to each side: from (2,5) to (14,5) they end at (11,7.5) and
    // (11,2.5). from must differ from to, because the shaft's length divides here.
    const QPointF unit = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF normal(-unit.y(), unit.x());
    p.drawPolyline(QPolygonF({to - unit * 3 + normal * 2.5, to, to - unit * 3 - normal * 2.5}));
}

void Exchange(QPainter &p)
{
    Arrow(p, QPointF(2, 5), QPointF(14, 5), QColor(0x2e, 0x7d, 0x32));
    Arrow(p, QPointF(14, 11), QPointF(2, 11), QColor(0x15, 0x65, 0xc0));
}

void Check(QPainter &p, const QColor &color = QColor(0x2e, 0x7d, 0x32))
{
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
}

void Calculator(QPainter &p)
{
    p.setPen(Outline(QColor(0x33, 0x33, 0x33)));
    p.setBrush(QColor(0x60, 0x64, 0x6b));
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
    p.setBrush(QColor(0xc8, 0xe6, 0xc9));
    p.drawRect(QRectF(4, 2, 8, 3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The key grid's columns start at x 4, 6.9 and 9.8, and its rows at y 7, 9.8 and 12.6. Each
    // key is 2 by 1.9 units.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            p.drawRect(QRectF(4 + column * 2.9, 7 + row * 2.8, 2, 1.9));
}

void Badge(QPainter &p, const QColor &color, const QString &letter)
{
    p.setPen(Outline(color.darker(150)));
    p.setBrush(color);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    QFont font = p.font();
    font.setBold(true);
    // The pixel size is set on the scaled painter, so the letter is 11 grid units tall at every
    // icon size.
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, letter);
}

void Plus(QPainter &p)
{
    p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
    p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
}

void Cross(QPainter &p)
{
    p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 2.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void Pencil(QPainter &p)
{
    // Pencil turns the coordinates 45 degrees about the grid's centre and does not restore them.
    // Anything drawn after it on the same painter would be turned too.
    p.translate(8, 8);
    p.rotate(45);
    p.setPen(Outline(QColor(0x6d, 0x4c, 0x10)));
    p.setBrush(QColor(0xf9, 0xa8, 0x25));
    p.drawRect(QRectF(-1.8, -7.5, 3.6, 10.5));
    p.setBrush(QColor(0xf3, 0xd1, 0xb0));
    p.drawPolygon(QPolygonF({QPointF(-1.8, 3), QPointF(1.8, 3), QPointF(0, 7)}));
}

void Printer(QPainter &p)
{
    p.setPen(Outline(QColor(0x44, 0x44, 0x44)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.setBrush(QColor(0x78, 0x7c, 0x84));
    p.drawRoundedRect(QRectF(1, 6, 14, 6.5), 1, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 10.5, 8, 4.5));
}

void Picture(QPainter &p)
{
    p.setPen(Outline(QColor(0x55, 0x55, 0x55)));
    p.setBrush(QColor(0xdd, 0xee, 0xff));
    p.drawRect(QRectF(1, 2.5, 14, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf9, 0xa8, 0x25));
    p.drawEllipse(QRectF(10, 4, 3, 3));
    p.setBrush(QColor(0x43, 0xa0, 0x47));
    p.drawPolygon(QPolygonF({QPointF(1.5, 13), QPointF(6, 6.5), QPointF(10, 13)}));
}

void Disk(QPainter &p)
{
    p.setPen(Outline(QColor(0x0d, 0x47, 0xa1)));
    p.setBrush(QColor(0x19, 0x76, 0xd2));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.2, 1.2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.drawRect(QRectF(3.5, 9, 9, 5.5));
}

void Refresh(QPainter &p)
{
    const QColor green(0x2e, 0x7d, 0x32);
    p.setPen(QPen(green, 2, Qt::SolidLine, Qt::RoundCap));
    // The arc runs 280 degrees counterclockwise from 60 degrees. That leaves an 80-degree gap from
    // -20 to 60 degrees, at the right and upper right, where the filled head is drawn.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(QPolygonF({QPointF(9, 0.5), QPointF(13.5, 3.5), QPointF(9, 6)}));
}

void Minus(QPainter &p)
{
    p.setPen(Outline(QColor(0x61, 0x61, 0x61)));
    p.setBrush(QColor(0x9e, 0x9e, 0x9e));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
}

void Database(QPainter &p)
{
    const QColor steel(0x54, 0x6e, 0x7a);
    p.setPen(Outline(steel.darker(150)));
    // The discs are drawn bottom first. Each upper one, drawn later, covers the top ellipse of the
    // one below, so the stack reads as layered.
    for (qreal y : {9.0, 5.0, 1.0}) {
        p.setBrush(steel);
        p.drawRect(QRectF(2, y + 1.5, 12, 3.5));
        p.setBrush(steel.lighter(150));
        p.drawEllipse(QRectF(2, y, 12, 3));
    }
}

void Tray(QPainter &p)
{
    p.setPen(Outline(QColor(0x44, 0x44, 0x44)));
    p.setBrush(QColor(0xe0, 0xe0, 0xe0));
    p.drawRect(QRectF(1, 11.5, 14, 3.5));
    Arrow(p, QPointF(8, 1.5), QPointF(8, 9.5), QColor(0x15, 0x65, 0xc0));
}

void Door(QPainter &p)
{
    p.setPen(Outline(QColor(0x5d, 0x40, 0x37)));
    p.setBrush(QColor(0x8d, 0x6e, 0x63));
    p.drawRect(QRectF(2, 1, 7, 14));
    Arrow(p, QPointF(7, 8), QPointF(15, 8), QColor(0xc6, 0x28, 0x28));
}

void ContactCard(QPainter &p)
{
    p.setPen(Outline(QColor(0x60, 0x60, 0x60)));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 1.2, 1.2);
    Person(p, QColor(0x15, 0x65, 0xc0), 1, 3.5, 0.55);
    p.setPen(Outline(QColor(0x90, 0x90, 0x90), 0.9));
    for (qreal y : {6.0, 8.5, 11.0})
        p.drawLine(QPointF(8.5, y), QPointF(13.5, y));
}

// These colours are shared, so Administrator, User and Group look the same in every list. The
// small user of the assign menu matches User.
const QColor adminColour(0xc6, 0x28, 0x28);
const QColor userColour(0x15, 0x65, 0xc0);
const QColor groupColour(0x45, 0x8a, 0x4a);

void Banknotes(QPainter &p)
{
    const QColor green(0x43, 0xa0, 0x47);
    p.setPen(Outline(green.darker(170)));
    // The second note is shifted 3 units right and down and drawn over the first. The ellipse
    // after the loop sits on that front note.
    for (qreal shift : {0.0, 3.0}) {
        p.setBrush(shift > 0 ? green : green.lighter(130));
        p.drawRect(QRectF(1 + shift, 3 + shift, 11, 6.5));
    }
    p.setBrush(green.lighter(160));
    p.drawEllipse(QRectF(7.5, 7.5, 3.5, 3.5));
}

void Dollar(QPainter &p)
{
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(QColor(0x2e, 0x7d, 0x32));
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "$");
}

// The mark of an inactive row, in the lower right corner.
void Prohibited(QPainter &p)
{
    // The mark is drawn last over the whole picture. Its 7 by 7 circle spans 8.5 to 15.5 on both
    // axes, and the bar crosses it from lower left to upper right.
    const QColor red(0xd3, 0x2f, 0x2f);
    p.setPen(QPen(red, 1.4));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    p.drawLine(QPointF(9.8, 14.2), QPointF(14.2, 9.8));
}

// Each picture, then the same marked inactive.
QList<QIcon> WithInactive(const QList<Draw> &draws)
{
    QList<QIcon> icons;
    for (const Draw &draw : draws) {
        // Each drawing gives two icons: the plain one at an even index and its inactive copy right
        // after it.
        icons << Painted(draw);
        icons << Painted([draw](QPainter &p) {
            // Restoring after draw undoes any transform, pen or brush the drawing left, such as
            // Pencil's rotation, so the mark lands in the unrotated corner.
            p.save();
            draw(p);
            p.restore();
            Prohibited(p);
        });
    }
    return icons;
}

void Administrator(QPainter &p)
{
    Person(p, adminColour);
    // The star is drawn after the person, over its upper right.
    Star(p, QPointF(12.5, 3.5), 3.3, QColor(0xff, 0xc1, 0x07));
}

void Group(QPainter &p)
{
    // The smaller, lighter figure at the upper right is drawn first, so the larger figure in front
    // covers it.
    Person(p, groupColour.lighter(125), 5, 0, 0.7);
    Person(p, groupColour, 0, 4, 0.75);
}

void User(QPainter &p)
{
    Person(p, userColour);
}
}

QIcon Program()
{
    return Painted([](QPainter &p) { House(p, QColor(0x1f, 0x4e, 0x8c)); });
}

QList<QIcon> Tree()
{
    return {
        Painted(Group),
        Painted(Administrator),
        Painted(User),
        Painted([](QPainter &p) { Folder(p, false); }),
        Painted([](QPainter &p) { Folder(p, true); }),
        Painted([](QPainter &p) { House(p, QColor(0x2e, 0x7d, 0x32)); }),
        Painted([](QPainter &p) { House(p, QColor(0x15, 0x65, 0xc0)); }),
        Painted([](QPainter &p) { House(p, QColor(0xef, 0x6c, 0x00)); }),
        Painted([](QPainter &p) { House(p, QColor(0x6a, 0x1b, 0x9a)); }),
    };
}

namespace
{
// These are shared by both dialog trees, after each tree's own two drawings. Product pictures
// therefore sit at 4, 6, 8 and 10, with their inactive copies at 5, 7, 9 and 11, in both trees.
const QList<Draw> productDraws{
    [](QPainter &p) { House(p, QColor(0x2e, 0x7d, 0x32)); },
    Banknotes,
    [](QPainter &p) { House(p, QColor(0xf5, 0xf5, 0xf5)); },
    Dollar,
};
}

QList<QIcon> AgentsDialogTree()
{
    // Six drawings go in, so WithInactive returns twelve icons.
    return WithInactive(QList<Draw>{Administrator, User} + productDraws);
}

QList<QIcon> CategoriesDialogTree()
{
    return WithInactive(QList<Draw>{[](QPainter &p) { Folder(p, false); }, [](QPainter &p) { Folder(p, true); }}
                        + productDraws);
}

QList<QIcon> AgentStates()
{
    // Group gets no inactive copy, so the User pair starts at 3 rather than 4.
    return WithInactive({Administrator}) + QList<QIcon>{Painted(Group)} + WithInactive({User});
}

QList<QIcon> Tabs()
{
    return {
        Program(),
        Painted(Exchange),
        Painted(Document),
        Painted(Magnifier),
        Painted(User),
        Painted([](QPainter &p) { Folder(p, false); }),
        Painted([](QPainter &p) { House(p, QColor(0x2e, 0x7d, 0x32)); }),
        Painted(ContactCard),
        Painted([](QPainter &p) {
            // Document comes first because Pencil leaves the painter rotated and would turn
            // anything drawn after it.
            Document(p);
            Pencil(p);
        }),
        Painted([](QPainter &p) { Check(p); }),
        Painted([](QPainter &p) {
            House(p, QColor(0xef, 0x6c, 0x00));
            // The translate happens in scaled units, so 10 becomes 6. The magnifier's 16-unit grid
            // then covers 6 to 15.6 in the lower right, over the house.
            p.scale(0.6, 0.6);
            p.translate(10, 10);
            Magnifier(p);
        }),
        Painted(Calculator),
    };
}

QList<QIcon> Menus()
{
    return {
        Painted(Tray),
        Painted(Door),
        Painted(Group),
        Painted([](QPainter &p) { Folder(p, false); }),
        Painted([](QPainter &p) {
            // A smaller user is drawn at 0.7 size, with a rightward arrow along its bottom.
            Person(p, userColour, 0, 0, 0.7);
            Arrow(p, QPointF(6, 12.5), QPointF(15, 12.5), QColor(0x2e, 0x7d, 0x32));
        }),
        Painted(ContactCard),
        Painted(Printer),
        Painted([](QPainter &p) { Badge(p, QColor(0xf9, 0xa8, 0x25), "%"); }),
        Painted(Calculator),
        Painted([](QPainter &p) { Badge(p, QColor(0x6a, 0x1b, 0x9a), "="); }),
        Painted(Database),
        Painted([](QPainter &p) { Badge(p, QColor(0x15, 0x65, 0xc0), "?"); }),
        Painted([](QPainter &p) { Badge(p, QColor(0x15, 0x65, 0xc0), "i"); }),
        Painted(Refresh),
        Painted(Plus),
        Painted(Cross),
        Painted(Pencil),
        Painted(Document),
        Painted(Picture),
        Painted(Disk),
        Painted(Minus),
        Painted([](QPainter &p) {
            // A white box outline is drawn first, with the check drawn over it.
            p.setPen(Outline(QColor(0x55, 0x55, 0x55)));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            Check(p);
        }),
        Painted([](QPainter &p) {
            House(p, QColor(0x2e, 0x7d, 0x32));
            // This uses the same scale-then-translate as the search tab. 13 units at 0.55 put the
            // second house's origin at about (7.15, 7.15), reaching to about 15.95.
            p.scale(0.55, 0.55);
            p.translate(13, 13);
            House(p, QColor(0xef, 0x6c, 0x00));
        }),
        Painted([](QPainter &p) {
            p.setPen(Outline(QColor(0x2e, 0x7d, 0x32)));
            p.setBrush(QColor(0xc8, 0xe6, 0xc9));
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            Check(p);
        }),
    };
}
}
