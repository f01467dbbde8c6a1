// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's Thumbnails command: enabled, checked with the other view modes, and routed to
// the list.
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListThumbs.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/FrameCommands.h"
#include "scanlet/shell/MainFrame.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/thumbs/SlThumbMaker.h"
#include "tests/scanlet_list/ArchiveFixture.h"
#include "tests/scanlet_shell/FrameFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QAction>
#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

// Both tests drive the Thumbnails action through the frame and read the result from the list's
// model.
class tst_FrameThumbnails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thumbnailsCommand()
    {
        constexpr int WAIT_MS = 10000;
        // The folder ends up with a text file and a real 120x90 red PNG, which gives the two rows
        // waited for below.
        TestTree tree({u"photos/notes.txt=x"_s});
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(tree.Path(u"photos/red.png"_s), "png"));
        BrowserSettings settings;
        settings.m_strBrowseFolder = tree.Path(u"photos"_s);
        CMainFrame frame(settings);
        // Any error the frame reports fails the test with its text.
        frame.SetErrorHandler([](const QString &text) { QFAIL(qPrintable(text)); });
        CSlListView *list = frame.List();
        // This points the thumbnail cache into the test tree before the frame is shown and starts
        // its first listing.
        list->Thumbs()->SetCacheRoot(tree.Path(u"cache/thumbnails"_s));
        frame.show();
        frame.InitialUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(list->Model()->rowCount(), 2, WAIT_MS);
        // The action is triggered only once both rows are listed and the list is idle.
        QTRY_VERIFY_WITH_TIMEOUT(!list->IsBusy(), WAIT_MS);

        QAction *thumbnails = frame.Action(ID_THUMBNAILS);
        QVERIFY(thumbnails->isEnabled());
        QVERIFY(!thumbnails->isChecked());
        thumbnails->trigger();
        QVERIFY(thumbnails->isChecked());
        // The view-mode actions are exclusive, so checking Thumbnails unchecks Details.
        QVERIFY(!frame.Action(ID_DETAILS)->isChecked());
        QVERIFY(list->IsThumbnailMode());
        // The settings record the folder shown as thumbnails.
        QCOMPARE(settings.m_aThumb, QStringList{tree.Path(u"photos"_s)});
        // The entry's image index is read only after the loader has stopped, when its thumbnails
        // have been made.
        QTRY_VERIFY_WITH_TIMEOUT(!list->IsBusy() && !list->Thumbs()->Loader()->IsRunning(), WAIT_MS);
        const int row = list->Model()->RowOfName(u"red.png"_s);
        // The model's entry for red.png gets an image index of 0 or more once its thumbnail
        // exists.
        QVERIFY(list->Model()->g_shellInfo[size_t(list->Model()->EntryIndex(row))].imageIndex >= 0);

        frame.Action(ID_DETAILS)->trigger();
        QVERIFY(frame.Action(ID_DETAILS)->isChecked());
        QVERIFY(!list->IsThumbnailMode());
        // Going back to Details removes the folder from the thumbnail list in the settings.
        QVERIFY(settings.m_aThumb.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!list->IsBusy(), WAIT_MS);
    }

    // Pictures inside an archive get tiles of their own, not their type's; a picture beyond the
    // limits or broken keeps the type's tile.
    void archivePictures()
    {
        constexpr int WAIT_MS = 10000;
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        // The PNG is encoded into memory so its bytes can serve as archive entry content.
        QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "png"));
        TestTree tree;
        // broken.png holds only the first 40 bytes of the same PNG.
        QVERIFY(WriteArchive(tree.Path(u"album.zip"_s), FixtureFormat::Zip,
                             {FixtureEntry::F("red.png", png), FixtureEntry::F("broken.png", png.left(40)),
                              FixtureEntry::F("notes.txt", "x")}));
        FrameFixture f(tree.Path(u"album.zip"_s));
        CSlListView *list = f.List();
        QTRY_VERIFY_WITH_TIMEOUT(list->Kind() == LK_ARCHIVE && list->Model()->rowCount() == 3 && !list->IsBusy(),
                                 WAIT_MS);
        f.frame->Action(ID_THUMBNAILS)->trigger();
        QVERIFY(list->IsThumbnailMode());
        // Renders a row's decoration icon at tile size so single pixels can be compared.
        const auto tileOf = [&](const QString &name) {
            const int row = list->Model()->RowOfName(name);
            return list->Model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>()
                .pixmap(SlThumb::TILE_WIDTH, SlThumb::TILE_HEIGHT).toImage();
        };
        // The middle of the tile is the picture's.
        QTRY_COMPARE_WITH_TIMEOUT(tileOf(u"red.png"_s).pixelColor(SlThumb::TILE_WIDTH / 2, SlThumb::TILE_HEIGHT / 2),
                                  QColor(Qt::red), WAIT_MS);
        // Once the red tile has appeared, this waits for the list to go idle so broken.png has had
        // its turn too.
        QTRY_VERIFY_WITH_TIMEOUT(!list->IsBusy(), WAIT_MS);
        QVERIFY(tileOf(u"broken.png"_s).pixelColor(SlThumb::TILE_WIDTH / 2, SlThumb::TILE_HEIGHT / 2) != QColor(Qt::red));
        // The broken picture keeps its type's tile without raising an error.
        QVERIFY(f.errors.isEmpty());
    }
};

REGISTER_TEST(tst_FrameThumbnails)
#include "tst_FrameThumbnails.moc"
