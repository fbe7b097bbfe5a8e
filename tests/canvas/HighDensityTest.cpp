#include "Canvas.h"
#include "CanvasImageLayer.h"
#include "Document.h"
#include "NavigatorPanel.h"
#include "NavigatorThumbnail.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tessivo {

namespace {

// Before main() makes the application: every window of this binary is laid
// out at half the screen's pixels.
[[maybe_unused]] const bool kTwiceTheDensity = qputenv("QT_SCALE_FACTOR", "2");

// Vertical black and white stripes, each `width` photo pixels wide.
QImage stripes(const QSize& size, int width) {
    QImage photo(size, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(photo.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = (x / width) % 2 ? 0xffffffffu : 0xff000000u;
    }
    return photo;
}

// Share of neighbouring device pixels along the middle row that differ as
// black and white do: the stripes survive only where each one got a pixel.
double stripesKept(QWidget& widget) {
    const QImage shot = widget.grab().toImage();
    EXPECT_DOUBLE_EQ(shot.devicePixelRatio(), 2.0);
    const int y = shot.height() / 2;
    int sharp = 0;
    for (int x = 1; x < shot.width(); ++x)
        sharp += std::abs(qGray(shot.pixel(x, y)) - qGray(shot.pixel(x - 1, y))) > 200;
    return double(sharp) / (shot.width() - 1);
}

// A window at twice the layout's density with the canvas and its navigator.
class HighDensityTest : public ::testing::Test {
protected:
    HighDensityTest() {
        window.resize(400, 300);
        canvas->setGeometry(0, 0, 400, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_DOUBLE_EQ(window.devicePixelRatioF(), 2.0);
    }

    void open(const QImage& photo) {
        QSignalSpy reduced(canvas->imageView(), &CanvasImageLayer::reducedImagesChanged);
        document.setOriginalImage(photo);
        canvas->setImage(photo);
        ASSERT_TRUE(reduced.wait(10000));
    }

    Document document;
    QWidget window;
    Canvas* canvas = new Canvas(document, &window);
    NavigatorPanel* panel = new NavigatorPanel(*canvas, &window);
};

} // namespace

// At 50 % on a screen of twice the density every photo pixel has a device
// pixel: the photo is drawn from its full copy, not from the half one.
TEST_F(HighDensityTest, TheCanvasDrawsThePhotoAtTheScreensPixels) {
    open(stripes({800, 600}, 1));
    canvas->setScale(0.5);
    EXPECT_GT(stripesKept(*canvas), 0.9);
}

TEST_F(HighDensityTest, TheNavigatorThumbnailHasAPixelForEveryDevicePixel) {
    const double width = NavigatorThumbnail::kThumbnailWidth;
    // Each stripe is half a layout pixel of the thumbnail wide.
    open(stripes(QSize(int(4 * width), int(2 * width)), 2));
    NavigatorThumbnail& map = *panel->navigatorThumbnail();
    map.setImage(*canvas->imageView());
    EXPECT_EQ(map.thumbnailSize(), QSizeF(width, width / 2));
    EXPECT_GT(stripesKept(map), 0.9);
}

} // namespace tessivo
