/*
 * Finds the captions that a shown window cuts off. CutCaptions first lets pending events settle. A
 * Walk then visits each visible widget depth first. For a label, button, group box, tab bar,
 * drop-down list or header, the text's needed size comes from the widget's font metrics and its
 * room from the widget's style. Compare clips that room by every parent up to the window and adds
 * a line to cut when either dimension falls short. ScopedPointSize swaps the application font for
 * one test, and AddCaptionRows with VerifyCaptionsWhole turn window builders into data rows, one
 * for each font.
 */
#include "tests/support/CaptionRoom.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace
{
// The part of rect (in widget's coordinates) that the window shows: every parent clips.
QRect Shown(const QWidget *widget, const QWidget &window, QRect rect)
{
    // Each step clips rect to the widget's own area, then shifts it into the parent's coordinates
    // by the widget's position. For example, a room 0..100 wide in a child 60 wide at x=10 becomes
    // 10..70 in the parent.
    for (const QWidget *inside = widget; inside != &window; inside = inside->parentWidget()) {
        rect = rect.intersected(inside->rect()).translated(inside->pos());
        // A widget with no parent ends the climb, so the loop never follows a null parent when
        // widget does not lie inside window.
        if (!inside->parentWidget())
            break;
    }
    return rect.intersected(window.rect());
}

QString Name(const QWidget *widget)
{
    // Falls back to the class name, so a report still names a widget that has no object name.
    return widget->objectName().isEmpty() ? QString(widget->metaObject()->className()) : widget->objectName();
}

class Walk
{
public:
    explicit Walk(QWidget &shownWindow) : window(shownWindow) {}

    void Visit(QWidget *widget)
    {
        // A hidden widget is skipped together with all its children; pages of tab widgets are
        // brought into view separately by Pages.
        if (!widget->isVisible())
            return;
        // At most one measurement runs for a widget: the first type it casts to chooses it.
        if (auto *label = qobject_cast<QLabel *>(widget))
            Label(label);
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            Button(button, QStyle::SE_PushButtonContents);
        else if (auto *check = qobject_cast<QCheckBox *>(widget))
            Button(check, QStyle::SE_CheckBoxContents);
        else if (auto *radio = qobject_cast<QRadioButton *>(widget))
            Button(radio, QStyle::SE_RadioButtonContents);
        else if (auto *box = qobject_cast<QGroupBox *>(widget))
            GroupBox(box);
        else if (auto *bar = qobject_cast<QTabBar *>(widget))
            Tabs(bar);
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            Combo(combo);
        else if (auto *header = qobject_cast<QHeaderView *>(widget))
            Header(header);

        // A tab widget's children are not walked here, since only its current page is visible;
        // Pages visits the bar and every page itself, and the return keeps them from being visited
        // twice.
        if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            Pages(tabs);
            return;
        }
        // Only direct children are taken, so each widget is reached once, through its own parent.
        for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            Visit(child);
    }

    // One line for each cut caption, in the order visited; CutCaptions returns it after the walk.
    QStringList cut;

private:
    // Each page brought forward in turn; the tab bar is a child of the tab widget itself.
    void Pages(QTabWidget *tabs)
    {
        Visit(tabs->tabBar());
        // The page on show is saved and put back at the end, so the walk leaves the window as it
        // found it.
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // Running events lets the newly current page become visible and laid out before Visit
            // checks isVisible and measures it.
            QApplication::processEvents();
            Visit(tabs->widget(i));
        }
        tabs->setCurrentIndex(shown);
        QApplication::processEvents();
    }

    void Compare(const QWidget *widget, const QString &text, const QSize &needed, const QRect &room)
    {
        // The room is clipped by all ancestors, so a caption whose own widget is wide enough but
        // whose parent cuts it is still reported.
        const QSize has = Shown(widget, window, room).size();
        // Either dimension falling short counts: a text needing 120x16 in a room of 110x20 gives
        // "needs 120x16, has 110x20".
        if (has.width() < needed.width() || has.height() < needed.height())
            cut << QString("%1 \"%2\": needs %3x%4, has %5x%6")
                       .arg(Name(widget), text)
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(has.width())
                       .arg(has.height());
    }

    // Blanks after the last character show nothing: a style may leave them out of the room.
    static QSize TextSize(const QWidget *widget, QString text)
    {
        while (text.endsWith(' '))
            text.chop(1);
        // TextShowMnemonic measures a caption such as "&File" as it is shown, without the
        // ampersand's own width.
        return widget->fontMetrics().size(Qt::TextShowMnemonic, text);
    }

    // Room for an icon beside the text, as the styles lay out a button's label.
    static int IconRoom(const QIcon &icon, const QSize &iconSize)
    {
        return icon.isNull() ? 0 : iconSize.width() + 4;
    }

    void Label(QLabel *label)
    {
        if (label->text().isEmpty())
            return;
        const int margin = label->margin();
        // The room is the contents rect shrunk by the label's margin on all four sides.
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        if (label->wordWrap()) {
            // A wrapped caption takes as many lines as its width gives it; a word is never split.
            int longestWord = 0;
            // Splitting only at spaces, the widest word is the narrowest width at which wrapping
            // can show the whole text.
            for (const QString &word : label->text().split(' ', Qt::SkipEmptyParts))
                longestWord = qMax(longestWord, TextSize(label, word).width());
            // The height is the whole widget's, frame and margins included.
            const int edges = label->width() - room.width();
            // The needed height is what the label asks for at its current width, and it is checked
            // against the label's whole rectangle.
            Compare(label, label->text(), {longestWord + edges, label->heightForWidth(label->width())}, label->rect());
            return;
        }
        Compare(label, label->text(), TextSize(label, label->text()), room);
    }

    // contents: the style's element for the room of the button's label.
    void Button(QAbstractButton *button, QStyle::SubElement contents)
    {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        // The auto-default flag goes into the option so that the style is asked about the same
        // button it paints.
        if (auto *push = qobject_cast<QPushButton *>(button); push && push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect room = button->style()->subElementRect(contents, &option, button);
        const QSize text = TextSize(button, button->text());
        // An icon adds its room to the needed width only; the needed height is the text's alone.
        Compare(button, button->text(), {text.width() + IconRoom(option.icon, option.iconSize), text.height()}, room);
    }

    void GroupBox(QGroupBox *box)
    {
        if (box->title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        // Both the frame and the label subcontrols are set, so the label's place is computed as it
        // would be for painting.
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        // The style places the title by its text; what shows of it is what the box holds.
        const QRect room = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box)
                               .intersected(box->rect());
        Compare(box, box->title(), TextSize(box, box->title()), room);
    }

    // The chosen entry of a drop-down list; a typed text scrolls in its field as in an edit.
    void Combo(QComboBox *combo)
    {
        // An editable list is skipped because its text scrolls in its field; an empty current text
        // has nothing to cut.
        if (combo->isEditable() || combo->currentText().isEmpty())
            return;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.currentText = combo->currentText();
        option.currentIcon = combo->itemIcon(combo->currentIndex());
        option.iconSize = combo->iconSize();
        option.editable = false;
        QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // A current icon takes its width plus 4 from the left of the text's room, as IconRoom does
        // for buttons.
        if (!option.currentIcon.isNull())
            room.setLeft(room.left() + option.iconSize.width() + 4);
        Compare(combo, combo->currentText(), TextSize(combo, combo->currentText()), room);
    }

    // A column's header text within its column, wherever the list has scrolled it.
    void Header(QHeaderView *header)
    {
        // Without a model there are no header texts to read.
        if (!header->model())
            return;
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            const QString text = header->model()->headerData(section, header->orientation()).toString();
            if (text.isEmpty())
                continue;
            QStyleOptionHeader option;
            option.initFrom(header);
            option.section = section;
            option.text = text;
            // The section's rect is placed at the origin, so the label room depends only on the
            // section's size and not on where the list has scrolled.
            option.rect = QRect(0, 0, header->sectionSize(section), header->height());
            const QRect room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
            const QSize needed = TextSize(header, text);
            // Only the width is checked here; the header's height is not compared.
            if (room.width() < needed.width())
                cut << QString("%1 column \"%2\": needs %3, has %4")
                           .arg(Name(header->parentWidget()), text)
                           .arg(needed.width())
                           .arg(room.width());
        }
    }

    void Tabs(QTabBar *bar)
    {
        // Scroll arrows mean that some tab is out of sight.
        const QList<QWidget *> arrows = bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // Any visible direct child of the bar is taken for a scroll arrow, which is reported once
        // for the bar.
        if (std::any_of(arrows.begin(), arrows.end(), [](const QWidget *arrow) { return arrow->isVisible(); }))
            cut << QString("%1: scroll arrows shown").arg(Name(bar->parentWidget()));
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            QStyleOptionTab option;
            option.initFrom(bar);
            // The option carries the tab's own rect, shape and document mode, so SE_TabBarTabText
            // gives the text area for that tab.
            option.rect = bar->tabRect(i);
            option.text = bar->tabText(i);
            option.icon = bar->tabIcon(i);
            option.iconSize = bar->iconSize();
            option.shape = bar->shape();
            option.documentMode = bar->documentMode();
            const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
            Compare(bar, bar->tabText(i), TextSize(bar, bar->tabText(i)), room);
        }
    }

    QWidget &window;
};
}

QStringList CutCaptions(QWidget &window)
{
    // Pending layout and show events run first, so sizes and visibility are settled before
    // anything is measured.
    QApplication::processEvents();
    Walk walk(window);
    walk.Visit(&window);
    return walk.cut;
}

// The font in use is saved even when no size is set, so the destructor always puts it back.
ScopedPointSize::ScopedPointSize(int pointSize) : platformFont(QApplication::font())
{
    // A size of 0 or below leaves the application font alone.
    if (pointSize <= 0)
        return;
    QFont font = platformFont;
    font.setPointSize(pointSize);
    QApplication::setFont(font);
}

ScopedPointSize::~ScopedPointSize()
{
    QApplication::setFont(platformFont);
}

void AddCaptionRows(const QList<QPair<const char *, WindowBuilder>> &windows)
{
    // Two columns for each row: the builder and the point size that VerifyCaptionsWhole fetches.
    QTest::addColumn<WindowBuilder>("build");
    QTest::addColumn<int>("pointSize");
    // 0: the platform's own font.
    for (const int pointSize : {0, 12})
        for (const auto &[name, build] : windows)
            QTest::addRow("%s, %s", name, pointSize ? "12-point font" : "platform font") << build << pointSize;
}

void VerifyCaptionsWhole()
{
    QFETCH(WindowBuilder, build);
    QFETCH(int, pointSize);

    // The font is set before the window is built, so its widgets take it. Declared first, it is
    // restored only after the window has been destroyed.
    const ScopedPointSize font(pointSize);
    const std::unique_ptr<QWidget> window(build());
    window->show();
    // The row fails when the window is never exposed; otherwise the geometry measured is the one
    // on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QStringList cut = CutCaptions(*window);
    // On failure the message lists every cut caption, one per line.
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}
