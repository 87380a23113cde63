#include "foundation/QZListViewUnit.h"

#include <QSignalSpy>
#include <QtTest>

// The list kit: rows with payloads, running numbers, one signal per row whose selection changed.
class ListKitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsCarryTheirPayloadAndRunningNumbers()
    {
        QZListView list("ListView11", {{"Id", 40}, {"First Name", 100}}, true);
        QZItemInfo contact;
        contact.valid = 1;
        contact.id = 42;
        contact.tableName = "contacts";
        list.AddNumberedRow({"Ana"}, contact);
        list.AddNumberedRow({"Bob"});
        QTreeWidgetItem *third = list.AddNumberedRow({"Cid"});

        QStringList captions;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            captions << list.topLevelItem(i)->text(0) + " " + list.topLevelItem(i)->text(1);
        QCOMPARE(captions, (QStringList{"1 Ana", "2 Bob", "3 Cid"}));
        QCOMPARE(QZListView::Info(list.topLevelItem(0)).id, 42);
        QCOMPARE(QZListView::Info(list.topLevelItem(0)).tableName, QString("contacts"));
        QCOMPARE(QZListView::Info(third).valid, 0);
        QCOMPARE(QZListView::Info(nullptr).id, 0);

        list.clear();
        QCOMPARE(list.AddNumberedRow({"Dan"})->text(0), QString("1"));
        QCOMPARE(list.AddRow({"no_image.gif"})->text(0), QString("no_image.gif"));
    }

    void oneSignalPerRowTheDeselectedFirst()
    {
        QZListView list("ListView1", {{"Images", 100}}, true);
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            list.AddRow({name});
        QList<QPair<QString, bool>> changes;
        connect(&list, &QZListView::SelectItem, this,
                [&changes](QTreeWidgetItem *row, bool selected) { changes.append({row->text(0), selected}); });

        list.topLevelItem(0)->setSelected(true);
        list.topLevelItem(1)->setSelected(true);
        QCOMPARE(changes, (QList<QPair<QString, bool>>{{"a.jpg", true}, {"b.jpg", true}}));

        changes.clear();
        list.setCurrentItem(list.topLevelItem(2));   // clears the others, selects the third
        QCOMPARE(changes, (QList<QPair<QString, bool>>{{"a.jpg", false}, {"b.jpg", false}, {"c.jpg", true}}));
    }
};

QTEST_MAIN(ListKitTest)
#include "ListKitTest.moc"
