// SPDX-License-Identifier: GPL-3.0-or-later
// How the run window's log view copes with a million lines: appends them in the batches its
// 50 ms timer would hand over (about 1,500 lines at full speed) and prints the total time, the
// slowest batch (how long the user-interface thread is held at once) and the memory it takes.
//
// Usage: QT_QPA_PLATFORM=offscreen bench_logview [LINES]
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int LINES_PER_BATCH = 1500;

long ResidentMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    }
    return 0;
}

QString Batch(int number)
{
    QString text;
    for (int i = 0; i < LINES_PER_BATCH; ++i) {
        if (i != 0)
            text += u'\n';
        text += QStringLiteral("  /home/user/data/some/folder/deeper/file_%1_%2.dat").arg(number).arg(i);
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QApplication app(argc, argv);
    QPlainTextEdit view;
    view.setReadOnly(true);
    view.resize(500, 300);
    view.show();
    QCoreApplication::processEvents();

    QElapsedTimer total;
    total.start();
    qint64 slowestMs = 0;
    for (int batch = 0; batch * LINES_PER_BATCH < lines; ++batch) {
        const QString text = Batch(batch);
        QElapsedTimer one;
        one.start();
        view.appendPlainText(text);
        QCoreApplication::processEvents();
        slowestMs = std::max(slowestMs, one.elapsed());
    }
    std::printf("lines=%d total_ms=%lld slowest_batch_ms=%lld rss_mib=%ld\n", view.blockCount(),
                static_cast<long long>(total.elapsed()), static_cast<long long>(slowestMs), ResidentMiB());
    return 0;
}
