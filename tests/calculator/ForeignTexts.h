#pragma once

#include <QtTest>

// Rows of a "text" column: equations that are no arithmetic expression, among them texts that
// would read or change the database if they reached the server as SQL.
inline void AddForeignTextRows()
{
    QTest::newRow("number before a parenthesis") << QString("2(3)");
    QTest::newRow("empty parentheses") << QString("()");
    QTest::newRow("a letter") << QString("2*x");
    QTest::newRow("decimal comma") << QString("1,5");
    QTest::newRow("numbers side by side") << QString("1 500");
    QTest::newRow("subquery") << QString("(SELECT COUNT(*) FROM users)");
    QTest::newRow("function") << QString("SLEEP(1)");
    QTest::newRow("versioned comment") << QString("/*!1*/1");
    QTest::newRow("second statement") << QString("1;DROP TABLE equations");
}
