#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TestEnvironment;

// Reports launched on the main window's report chain, each into a PDF file of its own in the
// test's temporary folder, read back as text.
class ReportPrinting
{
public:
    explicit ReportPrinting(const TestEnvironment &environment);

    // The text of the report that launch printed; empty when it printed none. Fails the test
    // when the launch left the report query or connection open.
    QString Printed(const std::function<void()> &launch);
    // The PDF file of the last launch.
    QString Path() const { return path; }

private:
    const TestEnvironment &environment;
    int runs = 0;
    QString path;
};

// The first of the patterns (regular expressions) that the text does not hold after the place
// of the one before it; empty when it holds them all in order.
QString MissingInOrder(const QString &text, const QStringList &patterns);
