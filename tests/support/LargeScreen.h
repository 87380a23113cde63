#pragma once

#include <QTemporaryDir>

// The offscreen platform with one screen of 1600 x 1000 and 96 dots per inch, for the
// application made after it.
class LargeScreen
{
public:
    LargeScreen();
    LargeScreen(const LargeScreen &) = delete;
    LargeScreen &operator=(const LargeScreen &) = delete;

private:
    QTemporaryDir folder;
};

// A test's main function on the large screen.
#define QTEST_MAIN_LARGE_SCREEN(TestObject)                                                                            \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        const LargeScreen screen;                                                                                      \
        QApplication application(argc, argv);                                                                          \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
