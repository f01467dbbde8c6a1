// SPDX-License-Identifier: GPL-3.0-or-later
// The loader on its own: the screen served first after a scroll, and stopping mid-run.
#include "scanlet/thumbs/SlThumbLoader.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace {

// A folder of count pictures listed by a list view; the loader jobs are made from its listing.
struct PictureFolder {
    TestTree tree;
    ListWindow window;

    explicit PictureFolder(int count, QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        for (int i = 0; i < count; ++i)
            picture.save(tree.Path(u"p%1.jpg"_s.arg(i, 3, 10, QLatin1Char('0'))), "jpg");
    }
    CSlThumbLoader::Job Job(int threads)
    {
        CSlThumbLoader::Job job;
        job.nGeneration = 7;
        job.pList = window.Model().g_fileList;
        job.aRows.assign(window.Model().RowOrder().begin(), window.Model().RowOrder().end());
        job.bThumbnails = true;
        job.strCacheRoot = tree.Path(u"cache"_s);
        job.background = Qt::white;
        job.nThreads = threads;
        return job;
    }
    qint32 EntryOfRow(int row) const { return qint32(window.Model().EntryIndex(row)); }
};

} // namespace

class tst_ThumbLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screenIsServedFirst_data()
    {
        QTest::addColumn<bool>("screenAtStart");
        QTest::newRow("screen given at the start") << true;
        QTest::newRow("scrolled while running") << false;
    }

    void screenIsServedFirst()
    {
        PictureFolder folder(120, QSize(200, 150));
        QVERIFY(folder.window.Show(folder.tree.Root()));
        CSlThumbLoader loader;
        std::vector<qint32> order;
        connect(&loader, &CSlThumbLoader::Loaded, this,
                [&order](quint64 generation, const std::vector<SlThumbResult> &results) {
                    QCOMPARE(generation, quint64(7));
                    for (const SlThumbResult &result : results) {
                        QCOMPARE(result.tile.size(), QSize(96, 80));
                        order.push_back(result.nEntry);
                    }
                });
        QSignalSpy finished(&loader, &CSlThumbLoader::Finished);
        QFETCH(bool, screenAtStart);
        // Rows 110..119 are on screen: shown there at the start, or the user scrolled there.
        std::vector<qint32> screen;
        for (int row = 110; row < 120; ++row)
            screen.push_back(folder.EntryOfRow(row));
        CSlThumbLoader::Job job = folder.Job(1);
        if (screenAtStart)
            job.aScreen = screen;
        loader.Start(std::move(job));
        if (!screenAtStart)
            loader.ServeFirst(screen);
        QVERIFY(finished.wait(20000));
        QCOMPARE(order.size(), size_t(120));
        // One worker serves the screen in row order, and the rest takes nothing while a
        // picture on screen waits: only the screen's last picture may be overtaken, and before
        // a scroll, the rest may have taken one more.
        const size_t taken = screenAtStart ? 0 : 1;
        const std::vector<qint32> first(order.begin(), order.begin() + qsizetype(screen.size() - 1 + taken));
        for (size_t i = 0; i + 1 < screen.size(); ++i)
            QVERIFY2(std::find(first.begin(), first.end(), screen[i]) != first.end(), qPrintable(QString::number(i)));
        if (screenAtStart)
            QVERIFY(std::equal(first.begin(), first.end(), screen.begin()));
        std::sort(order.begin(), order.end());
        QVERIFY(std::adjacent_find(order.begin(), order.end()) == order.end()); // each once
    }

    void stopEndsTheRunPromptly()
    {
        PictureFolder folder(30, QSize(2400, 1800));
        QVERIFY(folder.window.Show(folder.tree.Root()));
        CSlThumbLoader loader;
        int delivered = 0;
        qint64 stopMs = -1;
        // Stopped as soon as the first pictures arrive, while the others are being made.
        connect(&loader, &CSlThumbLoader::Loaded, this,
                [&](quint64, const std::vector<SlThumbResult> &results) {
                    delivered += int(results.size());
                    if (stopMs >= 0)
                        return;
                    QElapsedTimer timer;
                    timer.start();
                    loader.Stop();
                    stopMs = timer.elapsed();
                });
        loader.Start(folder.Job(2));
        QTRY_VERIFY_WITH_TIMEOUT(stopMs >= 0, 20000);
        QVERIFY2(stopMs < 200, qPrintable(QString::number(stopMs)));
        QVERIFY(!loader.IsRunning());
        // Nothing of the stopped run arrives afterwards.
        const int before = delivered;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(delivered, before);
        QVERIFY(before < 30);
    }
};

REGISTER_TEST(tst_ThumbLoader)
#include "tst_ThumbLoader.moc"
