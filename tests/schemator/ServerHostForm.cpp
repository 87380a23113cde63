/*
 * Tests the server-address dialog through Qt Test: each slot builds its own ToolWorld, giving the
 * case its own settings, program folder, configuration file, scripted prompt and database, then
 * drives the dialog with typed text, clicks and keys and checks the edits, the file's bytes, the
 * prompt's recorded messages and the main form's label. Type and Shown write and read the four
 * edits in one order, so a four-item list describes an address. Data-driven slots pair a _data
 * function adding rows with a body reading them through QFETCH. Cases needing the dialog already
 * up use AskingTool, which shows the main form and waits until the dialog is visible.
 */
#include "tests/schemator/ToolWorld.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace Schemator;

namespace
{
// Expected prompt texts, compared whole against what the scripted prompt recorded, so any change
// of wording in the dialog must be made here too.
const QString unreachable = "Unable to connect to database.\n\nPlease set the server HOST.";
const QString insertValid = "Please insert a valid IP address.";
const QString onlyNumbers = "Please correct the IP address, only numbers are allowed.";

// Writes parts into Edit1 to Edit4 in order; parts.value(i) gives an empty string past the list's
// end, so a two-item list such as {"db", "lan"} clears Edit3 and Edit4 instead of leaving earlier
// text.
void Type(TServerHostForm &dialog, const QStringList &parts)
{
    QLineEdit *const edits[] = {dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(parts.value(i));
}

QStringList Shown(const TServerHostForm &dialog)
{
    return {dialog.Edit1->text(), dialog.Edit2->text(), dialog.Edit3->text(), dialog.Edit4->text()};
}
}

class ServerHostFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Closing the last window then leaves the application running, so RunUntilQuit in
    // leavingEndsTheTool returns 0 only when the tool itself exits it.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void looksAsDesigned()
    {
        ToolWorld<> world;
        TMainForm form({});
        TServerHostForm dialog(form);
        QCOMPARE(dialog.windowTitle(), QString("Server Host Configuration"));
        // Drawn at 274 x 97, wider where the desktop's font needs it; never resizable.
        QVERIFY(dialog.width() >= 274 && dialog.height() >= 97);
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        // The title bar offers no close button; the window manager's close is still handled, as
        // leavingEndsTheTool shows.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(dialog.Label1->text(), QString("Your server host is incorrect."));
        QCOMPARE(dialog.Label2->text(), QString("Please set the server host."));
        QCOMPARE(dialog.Label7->text(), QString("Example: 192.168.234.123 or 127.0.0.1"));
        QCOMPARE(dialog.BitBtn2->text(), QString("Save"));
        QCOMPARE(dialog.BitBtn1->text(), QString("Exit"));
        // Each edit takes at most three characters, starts empty, and is the very child that a
        // lookup by its object name finds in the dialog.
        for (const QLineEdit *edit : {dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4}) {
            QCOMPARE(edit->maxLength(), 3);
            QVERIFY(edit->text().isEmpty());
            QCOMPARE(dialog.findChild<QLineEdit *>(edit->objectName()), edit);
        }
    }

    // Opened without a file, the dialog writes the default one first.
    void missingFileGetsTheTemplate()
    {
        ToolWorld<> world;
        TMainForm form({});
        TServerHostForm dialog(form);
        // The file is checked after show(); the world started with no configuration file, and the
        // template must now be there byte for byte.
        dialog.show();
        QCOMPARE(world.Config(), ConfigDocument::TemplateText());
        QCOMPARE(Shown(dialog), QStringList({"", "", "", ""}));
        QCOMPARE(dialog.focusWidget(), dialog.Edit1);
    }

    void showIP_data()
    {
        // Each row is a fragment placed under root and the four texts the edits must show: attr1
        // is split on dots, only four pieces appear, the last ServerHost directly under root wins,
        // deeper ones are ignored, and an unparsable file leaves all edits empty.
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("address") << QByteArray("<ServerHost attr1=\"192.168.234.123\" attr2=\"\"/>")
                                 << QStringList{"192", "168", "234", "123"};
        QTest::newRow("more than four parts") << QByteArray("<ServerHost attr1=\"1.2.3.4.5.6\" attr2=\"\"/>")
                                              << QStringList{"1", "2", "3", "4"};
        // Empty pieces are dropped, not shown: .10.0.0.7. gives 10, 0, 0 and 7, and .. gives
        // nothing at all.
        QTest::newRow("dots at both ends") << QByteArray("<ServerHost attr1=\".10.0.0.7.\" attr2=\"\"/>")
                                           << QStringList{"10", "0", "0", "7"};
        QTest::newRow("attr1 empty") << QByteArray("<ServerHost attr1=\"\" attr2=\"\"/>")
                                     << QStringList{"", "", "", ""};
        QTest::newRow("dots only") << QByteArray("<ServerHost attr1=\"..\" attr2=\"\"/>")
                                   << QStringList{"", "", "", ""};
        // No check on display: a host name is shown as split, db and lan, with the rest left
        // empty.
        QTest::newRow("host name") << QByteArray("<ServerHost attr1=\"db.lan\" attr2=\"\"/>")
                                   << QStringList{"db", "lan", "", ""};
        QTest::newRow("last of two") << QByteArray("<ServerHost attr1=\"1.1.1.1\" attr2=\"\"/>"
                                                   "<ServerHost attr1=\"2.2.2.2\" attr2=\"\"/>")
                                     << QStringList{"2", "2", "2", "2"};
        QTest::newRow("nested deeper") << QByteArray("<group><ServerHost attr1=\"10.1.2.3\" attr2=\"\"/></group>")
                                       << QStringList{"", "", "", ""};
        // attr2 is written first here, so its value is the one shown although attr1 is present.
        QTest::newRow("first attribute by position") << QByteArray("<ServerHost attr2=\"10.9.8.7\" attr1=\"\"/>")
                                                     << QStringList{"10", "9", "8", "7"};
        QTest::newRow("no ServerHost") << QByteArray("<Username attr1=\"\" attr2=\"false\"/>")
                                       << QStringList{"", "", "", ""};
        QTest::newRow("not well-formed") << QByteArray("<ServerHost attr1=\"10.0.0.1\"") << QStringList{"", "", "", ""};
    }
    void showIP()
    {
        QFETCH(QByteArray, root);
        QFETCH(QStringList, expected);
        ToolWorld<> world;
        world.WriteConfig("<?xml version=\"1.0\"?>\n<root>" + root + "</root>");
        TMainForm form({});
        TServerHostForm dialog(form);
        dialog.show();
        QCOMPARE(Shown(dialog), expected);
    }

    // Checks run on the trimmed parts: presence of all four first, then the numbers. A
    // refused address is neither saved nor tried.
    void refusedAddresses_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("message");
        QTest::newRow("first empty") << QStringList{"", "0", "0", "1"} << insertValid;
        QTest::newRow("last blank") << QStringList{"127", "0", "0", "  "} << insertValid;
        // The first part holds letters, yet the missing third part is what is reported, since
        // presence of all four is checked before any number.
        QTest::newRow("empty before letters") << QStringList{"x", "0", "", "1"} << insertValid;
        QTest::newRow("letters") << QStringList{"127", "a", "0", "1"} << onlyNumbers;
        // Signs are refused, plus and minus alike, although either text would read as an integer.
        QTest::newRow("plus sign") << QStringList{"+1", "0", "0", "1"} << onlyNumbers;
        QTest::newRow("minus sign") << QStringList{"127", "0", "0", "-5"} << onlyNumbers;
        QTest::newRow("256") << QStringList{"127", "0", "256", "1"} << onlyNumbers;
        QTest::newRow("999") << QStringList{"999", "0", "0", "1"} << onlyNumbers;
        QTest::newRow("inner blank") << QStringList{"1 2", "0", "0", "1"} << onlyNumbers;
        QTest::newRow("decimal point") << QStringList{"127", "0.5", "0", "1"} << onlyNumbers;
        QTest::newRow("hexadecimal") << QStringList{"$FF", "0", "0", "1"} << onlyNumbers;
    }
    void refusedAddresses()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, message);
        AskingTool tool;
        auto &[world, form, dialog] = tool;
        Type(dialog, parts);
        QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
        // A single entry, with no unreachable message after it, shows no connection was tried.
        QCOMPARE(world.prompt.Texts(), QStringList{message});
        // The file still holds the template written when the dialog opened, so nothing was saved.
        QCOMPARE(world.Config(), ConfigDocument::TemplateText());
        QCOMPARE(form.Label2->text(), QString("No HOST available."));
        QVERIFY(dialog.isVisible());
    }

    // A good address is saved trimmed and in plain decimal before the connection is tried;
    // when that fails the dialog stays for another try.
    void savedThenUnreachable_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("saved");
        QTest::newRow("as typed") << QStringList{"127", "0", "0", "2"} << "127.0.0.2";
        QTest::newRow("blanks around") << QStringList{"127", " 0 ", " 0", "2 "} << "127.0.0.2";
        // Leading zeros are dropped: 000, 00 and 002 are saved as 0, 0 and 2.
        QTest::newRow("leading zeros") << QStringList{"127", "000", "00", "002"} << "127.0.0.2";
        QTest::newRow("255") << QStringList{"127", "255", "255", "255"} << "127.255.255.255";
    }
    void savedThenUnreachable()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, saved);
        AskingTool tool;
        auto &[world, form, dialog] = tool;
        Type(dialog, parts);
        QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
        QCOMPARE(world.SavedServerHost(), saved);
        QCOMPARE(form.serverHost, saved);
        QCOMPARE(form.Label2->text(), "Connection failed for HOST \"" + saved + "\"");
        // The only prompt is the unreachable message: validation passed and the save happened
        // before the connection failed.
        QCOMPARE(world.prompt.Texts(), QStringList{unreachable});
        // An empty progress bar and an unticked first box show the build did not start.
        QCOMPARE(form.ProgressBar1->value(), 0);
        QVERIFY(!Ticked(form.Image1, form.Image5));
        QVERIFY(dialog.isVisible());
    }

    // Only the last ServerHost element, the one the programs read, is written; everything
    // else in the file stays.
    void saveWritesTheElementThatIsRead()
    {
        AskingTool tool("<?xml version=\"1.0\"?>\n<root>\n  <Username attr1=\"agent\" attr2=\"true\"/>\n"
                        "  <ServerHost attr2=\"\" attr1=\"10.0.0.1\"/>\n  <ServerHost attr1=\"127.0.0.2\" attr2=\"\"/>\n"
                        "</root>");
        auto &[world, form, dialog] = tool;
        QCOMPARE(Shown(dialog), QStringList({"127", "0", "0", "2"}));
        Type(dialog, {"127", "0", "0", "3"});
        QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
        // Compared byte for byte: indentation, the Username element and the first ServerHost with
        // its attribute order all stay, and only the last element's attr1 changes.
        QCOMPARE(world.Config(), QByteArray("<?xml version=\"1.0\"?>\n<root>\n  <Username attr1=\"agent\" attr2=\"true\"/>\n"
                                            "  <ServerHost attr2=\"\" attr1=\"10.0.0.1\"/>\n  <ServerHost attr1=\"127.0.0.3\" attr2=\"\"/>\n"
                                            "</root>"));
        QCOMPARE(world.SavedServerHost(), QString("127.0.0.3"));
    }

    void enterInAnEditSavesOnce()
    {
        AskingTool tool;
        auto &[world, form, dialog] = tool;
        Type(dialog, {"127", "0", "0", "2"});
        // Return in an edit saves as the Save button does; one prompt entry shows the save and
        // connection attempt ran once.
        QTest::keyClick(dialog.Edit3, Qt::Key_Return);
        QCOMPARE(world.prompt.Texts(), QStringList{unreachable});
        QCOMPARE(world.SavedServerHost(), QString("127.0.0.2"));
        QVERIFY(dialog.isVisible());
    }

    void unreadableFileIsNotSaved()
    {
        // The ServerHost tag is never closed, so the file cannot be parsed.
        const QByteArray broken = "<?xml version=\"1.0\"?>\n<root><ServerHost attr1=\"\"";
        AskingTool tool(broken);
        auto &[world, form, dialog] = tool;
        Type(dialog, {"127", "0", "0", "2"});
        QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
        // One message: the parser's text followed by the fixed suffix; only the suffix is compared
        // exactly, and the parser's part must just be non-empty.
        QCOMPARE(world.prompt.Texts().size(), 1);
        const QString message = world.prompt.Texts().first();
        QVERIFY2(message.endsWith("\n\nUnable to save the information.\nPlease try again."), qPrintable(message));
        QVERIFY2(message.size() > QString("\n\nUnable to save the information.\nPlease try again.").size(),
                 "the parser's message comes first");
        QCOMPARE(world.Config(), broken);
        QCOMPARE(form.Label2->text(), QString("No HOST available."));
        QVERIFY(dialog.isVisible());
    }

    // Exit, Escape and the window manager's close end the tool, whatever the edits hold;
    // nothing is saved.
    void leavingEndsTheTool_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Exit") << "exit";
        QTest::newRow("Escape in an edit") << "escape";
        QTest::newRow("window manager's close") << "close";
    }
    void leavingEndsTheTool()
    {
        QFETCH(QString, how);
        AskingTool tool;
        auto &[world, form, dialog] = tool;
        Type(dialog, {"127", "0", "0", "2"});
        // 0 means the tool ended the event loop itself; a timeout gives 1, which is all a merely
        // hidden window would produce here.
        QCOMPARE(RunUntilQuit([&] {
                     if (how == "escape")
                         QTest::keyClick(dialog.Edit2, Qt::Key_Escape);
                     else if (how == "exit")
                         QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
                     else
                         dialog.windowHandle()->close();
                 }),
                 0);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(world.Config(), ConfigDocument::TemplateText());
        QVERIFY(world.prompt.Texts().isEmpty());
        QVERIFY(!form.Building());
    }
};

QTEST_MAIN(ServerHostFormTest)
#include "ServerHostForm.moc"
