// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestLocale.h"
#include "tests/support/TestRegistry.h"

#include <QTest>
#ifdef TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <cstdio>
#include <cstring>

// Usage: <exe> [ClassName] [QtTest options]. Without a class name every registered class runs.
int main(int argc, char **argv)
{
#ifdef TEST_GUI
    // Widget tests need no display; an explicit platform choice still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
    UseJapaneseTexts();
    const bool oneClass = argc > 1 && argv[1][0] != '-';
    std::vector<char *> args{argv[0]};
    for (int i = oneClass ? 2 : 1; i < argc; ++i)
        args.push_back(argv[i]);

    int failures = 0;
    bool found = false;
    for (auto &[name, factory] : TestRegistry()) {
        if (oneClass && name != argv[1])
            continue;
        found = true;
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), int(args.size()), args.data());
    }
    if (!found) {
        std::fprintf(stderr, "no test class named %s\n", oneClass ? argv[1] : "(any)");
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
