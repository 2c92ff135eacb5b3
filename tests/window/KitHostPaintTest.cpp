// The Qt host draws what the kit asks for: gradients, borders, nine-slice images, colour keys,
// image offsets, partial sources, aligned text in a CJK face, links; and the window shape.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdlib>
#include <deque>

#include "kit/UIResource.h"
#include "kit/qt/QtRenderer.h"
#include "kit/qt/QtWindowHost.h"
#include "tests/support/app/KitTestWindow.h"

namespace {

// Checks what the Qt drawing layer produces by comparing single pixels with fully opaque colours.
// Source images are built in memory, encoded as PNG and registered under numbers before the first
// skinned window exists, because its skin refers to them by those numbers. The fixture then
// creates a window per test, grabs it into an image, and the fixture's tests read that image
// instead of the window. The remaining tests call the font mapping, renderer, decoder and region
// builder directly, or create a small window to compare its shape.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kMagenta = 0xFFFF00FF;
constexpr QRgb kOrange = 0xFFFF8000;
constexpr QRgb kPurple = 0xFF800080;

// Registers a PNG made here under a test resource number; the bytes stay for the run.
void RegisterTestImage(int id, const QImage& image) {
    // Registration gets a pointer and a length, so the encoded bytes stay here after the local
    // buffer is gone. A deque leaves its existing elements in place when it grows at the end.
    static std::deque<QByteArray> store;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed ASSERT returns from this helper, not from its caller: that number stays
    // unregistered and the later images are still tried.
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    store.push_back(bytes);
    RegisterUIResource(id, reinterpret_cast<const unsigned char*>(store.back().constData()),
                       static_cast<size_t>(store.back().size()));
}

QImage Solid(int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_ARGB32);
    // The QRgb is written as a raw pixel value, which equals the colour because the format is
    // ARGB32.
    img.fill(c);
    return img;
}

void RegisterImages() {
    // 12 x 12 for a 4-pixel nine-slice: corners red with a black outer and a yellow inner
    // pixel, edges green, centre blue.
    QImage nine = Solid(12, 12, kGreen);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Columns and rows 0..3 and 8..11 belong to the corners, 4..7 to the part that
            // stretches. Pixel (5,1) is in a corner row but not a corner column, so it stays
            // green; (5,5) is in neither and turns blue.
            const bool cx = x < 4 || x >= 8, cy = y < 4 || y >= 8;
            if (cx && cy) nine.setPixel(x, y, kRed);
            else if (!cx && !cy) nine.setPixel(x, y, kBlue);
        }
    // These markers show whether a corner was scaled or shifted. Drawn at 130,40 without scaling,
    // the yellow pixel at (3,3) must land exactly on (133,43).
    nine.setPixel(0, 0, kBlack);
    nine.setPixel(3, 3, kYellow);
    nine.setPixel(11, 11, kBlack);
    RegisterTestImage(9001, nine);
    // 20 x 20: left half the mask colour, right half orange.
    QImage masked = Solid(20, 20, kOrange);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) masked.setPixel(x, y, kMagenta);
    RegisterTestImage(9002, masked);
    // The 8 x 8 size equals the dest rectangle used in the skin (18 - 10 by 13 - 5), so that check
    // involves an offset and no scaling.
    RegisterTestImage(9003, Solid(8, 8, kPurple));
    // 10 x 10 drawn with a source that reaches 5 rows past its bottom.
    RegisterTestImage(9004, Solid(10, 10, kPurple));
}

// Positions are left, top, right, bottom, with right and bottom exclusive: "10,40,60,90" covers
// columns 10..59 and rows 40..89. The tests hard-code pixels from these numbers, so moving a
// control means changing its expectations too.
std::string PaintSkin() {
    return KitSkinHeader(300, 200) +
           "<Container name=\"main\" bkcolor=\"#FFFFFFFF\">"
           "<Control name=\"grad\" float=\"true\" pos=\"10,40,60,90\" bkcolor=\"#FF0000FF\" bkcolor2=\"#FF00FF00\" />"
           "<Control name=\"frame\" float=\"true\" pos=\"70,40,120,90\" bordersize=\"3\" bordercolor=\"#FFFF0000\" />"
           "<Control name=\"nine\" float=\"true\" pos=\"130,40,230,90\" bkimage=\"res='9001' restype='png' corner='4,4,4,4'\" />"
           "<Control name=\"masked\" float=\"true\" pos=\"10,100,30,120\" bkimage=\"res='9002' restype='png' mask='#FFFF00FF'\" />"
           "<Control name=\"dest\" float=\"true\" pos=\"40,100,80,140\" bkimage=\"res='9003' restype='png' dest='10,5,18,13'\" />"
           "<Control name=\"past\" float=\"true\" pos=\"90,100,100,110\" bkimage=\"res='9004' restype='png' source='0,5,10,15'\" />"
           "<Label name=\"left\" float=\"true\" pos=\"110,100,290,120\" text=\"中文 Text\" textcolor=\"#FF000000\" align=\"left\" />"
           "<Label name=\"center\" float=\"true\" pos=\"110,120,290,140\" text=\"中文 Text\" textcolor=\"#FF000000\" align=\"center\" />"
           "<Label name=\"right\" float=\"true\" pos=\"110,140,290,160\" text=\"中文 Text\" textcolor=\"#FF000000\" align=\"right\" />"
           "<Button name=\"link\" float=\"true\" pos=\"10,160,100,190\" showhtml=\"true\" text=\"{u}{a}link here{/a}{/u}\" />"
           "</Container></Window>";
}

class KitHostPaint : public testing::Test {
protected:
    // Runs once, ahead of the first SetUp of the suite, so the numbered images are registered
    // before a skin names them.
    static void SetUpTestSuite() { RegisterImages(); }
    void SetUp() override {
        m_wnd = std::make_unique<CKitTestWindow>(300, 200, PaintSkin());
        m_wnd->Create(nullptr, "paint");
        m_wnd->ShowWindow(true);
        ASSERT_NE(m_wnd->Widget(), nullptr);
        m_shot = m_wnd->Widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The tests use skin coordinates as pixel coordinates. A grab at a device pixel ratio
        // other than 1 would have another size and put each of those points in the wrong place.
        ASSERT_EQ(m_shot.size(), QSize(300, 200));
        // For a look by eye: QUORIN_KIT_SHOTS=<folder>.
        if (const char* dir = std::getenv("QUORIN_KIT_SHOTS")) m_shot.save(QString::fromUtf8(dir) + "/kit_paint.png");
    }
    // The value includes alpha, so comparing it with one of the constants also requires an opaque
    // pixel.
    QRgb At(int x, int y) const { return m_shot.pixel(x, y); }
    // Columns with ink (not the white background) inside a rectangle.
    std::pair<int, int> InkColumns(const QRect& r) const {
        // Both stay -1 when no column has ink, which is why callers check first before they
        // measure.
        int first = -1, last = -1;
        // QRect::right() is the last column inside, hence the <=: a rectangle at 110 with width
        // 180 is scanned from 110 to 289. Grey values of 160 and above count as background, so
        // faint antialiased fringes do not widen the result.
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (qGray(m_shot.pixel(x, y)) < 160) {
                    if (first < 0) first = x;
                    last = x;
                    // One dark pixel is enough for a column; this leaves the row loop and goes on
                    // with the next column.
                    break;
                }
        return {first, last};
    }
    std::unique_ptr<CKitTestWindow> m_wnd;
    QImage m_shot;
};

TEST_F(KitHostPaint, GradientRunsFromTheFirstColourAtTheTopToTheSecondAtTheBottom) {
    // The first and last rows, 40 and 89, must be the pure colours with nothing of the other mixed
    // in.
    EXPECT_EQ(At(30, 40), kBlue);
    EXPECT_EQ(At(30, 89), kGreen);
    // Row 65 is 25 of the 49 steps down, so green is near 130 and blue near 125. The tolerance of
    // 12 leaves room for rounding.
    const QRgb mid = At(30, 65);
    EXPECT_NEAR(qBlue(mid), 128, 12);
    EXPECT_NEAR(qGreen(mid), 128, 12);
}

TEST_F(KitHostPaint, BorderIsDrawnInsideTheRectangle) {
    // With a border of 3, columns 70..72 and 117..119 are red. The control has no background
    // colour, so the container's white shows between them.
    EXPECT_EQ(At(70, 40), kRed);
    EXPECT_EQ(At(72, 65), kRed);    // third pixel of the left side
    EXPECT_EQ(At(73, 65), kWhite);  // inside the frame
    EXPECT_EQ(At(119, 89), kRed);
    EXPECT_EQ(At(117, 65), kRed);
    EXPECT_EQ(At(116, 65), kWhite);
    EXPECT_EQ(At(69, 65), kWhite);  // outside
    EXPECT_EQ(At(120, 65), kWhite);
}

TEST_F(KitHostPaint, NineSliceKeepsCornersAndStretchesTheRest) {
    EXPECT_EQ(At(130, 40), kBlack);   // corner pixels unscaled, at the corners
    EXPECT_EQ(At(133, 43), kYellow);
    // The first centre pixel, right next to the yellow corner pixel. It must be pure blue, so
    // stretching may not blend in neighbouring slices.
    EXPECT_EQ(At(134, 44), kBlue);
    EXPECT_EQ(At(229, 89), kBlack);
    // The lower right corner starts at 230 - 4 and 90 - 4, so this is its first pixel.
    EXPECT_EQ(At(226, 86), kRed);
    EXPECT_EQ(At(180, 41), kGreen);   // top edge stretched
    EXPECT_EQ(At(131, 65), kGreen);   // left edge stretched
    EXPECT_EQ(At(180, 65), kBlue);    // centre stretched
    // The last centre column before the right edge slice, which begins at 226.
    EXPECT_EQ(At(225, 65), kBlue);
}

TEST_F(KitHostPaint, MaskColourBecomesTransparent) {
    // x 12 is image column 2, in the masked half; x 25 below is column 15, in the orange half.
    EXPECT_EQ(At(12, 110), kWhite);  // magenta half: the background shows
    EXPECT_EQ(At(25, 110), kOrange);
}

TEST_F(KitHostPaint, DestPlacesTheImageAtItsOffset) {
    // The offset counts from the control's corner: 40 + 10 and 100 + 5 give the first pixel, and 8
    // pixels on, (57,112) is the last. The white points lie one pixel outside.
    EXPECT_EQ(At(50, 105), kPurple);
    EXPECT_EQ(At(57, 112), kPurple);
    EXPECT_EQ(At(49, 105), kWhite);
    EXPECT_EQ(At(50, 104), kWhite);
    EXPECT_EQ(At(58, 112), kWhite);
    EXPECT_EQ(At(57, 113), kWhite);
}

TEST_F(KitHostPaint, SourcePastTheImageDrawsOnlyThePartThatExists) {
    // Rows 5..9 exist and fill the upper half of the 10-pixel control; rows 10..14 do not.
    EXPECT_EQ(At(95, 100), kPurple);
    EXPECT_EQ(At(95, 104), kPurple);
    // If the existing rows were stretched over the whole control, these rows would be purple too.
    EXPECT_EQ(At(95, 105), kWhite);
    EXPECT_EQ(At(95, 109), kWhite);
}

TEST_F(KitHostPaint, TextAlignsLeftCentreAndRight) {
    const auto left = InkColumns(QRect(110, 100, 180, 20));
    const auto centre = InkColumns(QRect(110, 120, 180, 20));
    const auto right = InkColumns(QRect(110, 140, 180, 20));
    ASSERT_GE(left.first, 0);
    ASSERT_GE(centre.first, 0);
    ASSERT_GE(right.first, 0);
    // Glyphs may start a little inside their box, so up to two blank columns are accepted here and
    // three at the right end.
    EXPECT_LE(left.first, 112);
    EXPECT_GE(right.second, 286);
    const int width = left.second - left.first;
    // Compares the margins on both sides. Ink in columns 170..229 gives 60 and 61, because the
    // last ink column is itself counted on the right; the tolerance covers that.
    EXPECT_NEAR(centre.first - 110, 290 - centre.second, 3);
    EXPECT_NEAR(centre.second - centre.first, width, 1);
    EXPECT_NEAR(right.second - right.first, width, 1);
}

TEST_F(KitHostPaint, LinkRunsAreUnderlinedInTheLinkColour) {
    // A row of the default link colour (blue) that spans most of the text is the underline.
    int longest = 0;
    for (int y = 160; y < 190; ++y) {
        int run = 0;
        for (int x = 10; x < 100; ++x) {
            const QRgb p = At(x, y);
            // The run grows before it is compared and falls to 0 at the first pixel that is not
            // blue enough. It also restarts per row, so separate letter strokes do not add up to a
            // line.
            if (qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80) longest = std::max(longest, ++run);
            else run = 0;
        }
    }
    EXPECT_GT(longest, 40);
}

TEST(KitHostFonts, SkinFaceMapsToAnInstalledCjkFace) {
    TFontInfo font;
    font.sName = "微软雅黑";
    font.nSize = 12;
    const QFont f = MakeUIFont(font);
    // The skin's size is taken as pixels, not points.
    EXPECT_EQ(f.pixelSize(), 12);
    // QFontInfo reports the face Qt really matched, whereas the QFont would just repeat the
    // requested name. The test therefore needs one of these two families installed.
    const QString family = QFontInfo(f).family();
    EXPECT_TRUE(family.contains(QStringLiteral("Noto Sans CJK")) || family.contains(QStringLiteral("WenQuanYi")))
        << family.toStdString();
    const QFontMetrics fm(f);
    for (QChar c : QStringLiteral("中文配置电台Ab"))
        EXPECT_TRUE(fm.inFont(c)) << QString(c).toStdString();
}

TEST(KitHostRenderer, ClipsNestAndPopBack) {
    QImage img(40, 40, QImage::Format_ARGB32);
    img.fill(kWhite);
    {
        QPainter p(&img);
        CQtRenderer r(p);
        r.PushClip({0, 0, 20, 20});
        r.PushClip({10, 10, 40, 40});  // intersects: 10..20
        // Fills the whole image, but just 10..19 in both directions may change. Had the second
        // clip replaced the first, (25,25) would be red as well.
        r.FillRect({0, 0, 40, 40}, kRed);
        r.PopClip();
        r.FillRect({0, 0, 5, 5}, kBlue);  // back to the outer clip
        r.PushClip({30, 30, 35, 35});     // disjoint from the outer: nothing
        // An empty intersection has to mean draw nothing, not draw unclipped: otherwise green
        // would cover the red and blue already painted.
        r.FillRect({0, 0, 40, 40}, kGreen);
        r.PopClip();
        r.PopClip();
        // Lies outside the first clip, so it appears only if all three pushes have been undone.
        r.FillRect({35, 0, 40, 5}, kBlue);  // no clip any more
    }
    EXPECT_EQ(img.pixel(15, 15), kRed);
    EXPECT_EQ(img.pixel(9, 9), kWhite);
    EXPECT_EQ(img.pixel(25, 25), kWhite);
    EXPECT_EQ(img.pixel(2, 2), kBlue);
    EXPECT_EQ(img.pixel(32, 32), kWhite);
    EXPECT_EQ(img.pixel(37, 2), kBlue);
}

// A text wider than its rectangle is cut at the rectangle, whatever its alignment, and a
// clip pushed before still holds afterwards.
TEST(KitHostRenderer, TextIsCutAtItsRectangle) {
    TFontInfo font;
    font.sName = "微软雅黑";
    font.nSize = 12;
    // The overflow leaves on a different side each time: right for left-aligned text, both sides
    // for centred, left for right-aligned.
    for (unsigned align : {UIDT_LEFT, UIDT_CENTER, UIDT_RIGHT}) {
        QImage img(120, 20, QImage::Format_ARGB32);
        img.fill(kWhite);
        {
            QPainter p(&img);
            CQtRenderer r(p);
            r.DrawText({40, 0, 70, 20}, "解锁 Unlock 解锁 Unlock", 0xFF000000, font, align | UIDT_SINGLELINE | UIDT_VCENTER);
        }
        int inside = 0;
        // Scans the full width, not just the rectangle, to find ink that escaped.
        for (int x = 0; x < 120; ++x)
            for (int y = 0; y < 20; ++y)
                if (qGray(img.pixel(x, y)) < 160) {
                    EXPECT_TRUE(x >= 40 && x < 70) << "ink at " << x << " with alignment " << align;
                    ++inside;
                }
        // Without this, drawing nothing at all would pass.
        EXPECT_GT(inside, 20) << "alignment " << align;
    }
}

TEST(KitHostRenderer, DecodingKeysOutTheMaskAndKeepsOtherPixels) {
    QImage src = Solid(2, 1, kMagenta);
    src.setPixel(1, 0, kOrange);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(src.save(&buffer, "PNG"));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const QImage keyed = DecodeUIImage(data, static_cast<size_t>(bytes.size()), 0xFFFF00FF);
    // Alpha is premultiplied, yet the opaque orange pixel reads back unchanged.
    ASSERT_EQ(keyed.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
    EXPECT_EQ(keyed.pixel(1, 0), kOrange);
    // A mask of 0 turns keying off, so magenta stays.
    const QImage plain = DecodeUIImage(data, static_cast<size_t>(bytes.size()), 0);
    EXPECT_EQ(plain.pixel(0, 0), kMagenta);
    // Three bytes do not even hold the PNG signature; failure is reported as a null image.
    EXPECT_TRUE(DecodeUIImage(data, 3, 0).isNull());  // truncated bytes
}

// The decoder gives every kind of PNG the pixels Qt's own reader gives it: colour with and
// without alpha (half-transparent pixels too), a palette, grey.
TEST(KitHostRenderer, DecodingMatchesQtsReaderForEveryKindOfPng) {
    QImage argb(3, 2, QImage::Format_ARGB32);
    // Low alpha loses colour when premultiplied: 250 at alpha 1 is stored as about 1. Both sides
    // are therefore compared in the same premultiplied format.
    const QRgb pixels[] = {kMagenta, kOrange, qRgba(10, 200, 30, 128), qRgba(250, 5, 90, 1), qRgba(0, 0, 0, 0),
                           qRgba(1, 2, 3, 255)};
    // Fills row by row: i = 4 goes to x 1, y 1.
    for (int i = 0; i < 6; ++i) argb.setPixel(i % 3, i / 3, pixels[i]);
    const QImage kinds[] = {argb, argb.convertToFormat(QImage::Format_RGB32),
                            argb.convertToFormat(QImage::Format_Indexed8), argb.convertToFormat(QImage::Format_Grayscale8)};
    for (const QImage& src : kinds) {
        SCOPED_TRACE(src.format());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(src.save(&buffer, "PNG"));
        // Read back from the same bytes, not taken from the source, since the palette and grey
        // conversions may already have changed the colours.
        const QImage expected = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage decoded =
            DecodeUIImage(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()), 0);
        // Stops here on a mismatch, so the loops below do not read outside the decoded image.
        ASSERT_EQ(decoded.size(), expected.size());
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                EXPECT_EQ(decoded.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
    }
}

// Offscreen ignores the mask, so the region itself is what is checked.
TEST(KitHostShape, RoundCornerRegionIsBuiltRowByRow) {
    const QRegion region = BuildRoundRegion(588, 489, 5, 5);
    struct Case {
        int y;
        int firstX;
    } cases[] = {{0, 2}, {1, 1}, {2, 0}, {244, 0}, {486, 0}, {487, 1}, {488, 2}};
    // Tests both ends of a row from one number. Row 0 with firstX 2 spans 2..585, so 1 and 586
    // must be outside. The last three rows mirror the first three.
    for (const Case& c : cases) {
        EXPECT_FALSE(region.contains(QPoint(c.firstX - 1, c.y))) << "row " << c.y;
        EXPECT_TRUE(region.contains(QPoint(c.firstX, c.y))) << "row " << c.y;
        EXPECT_TRUE(region.contains(QPoint(587 - c.firstX, c.y))) << "row " << c.y;
        EXPECT_FALSE(region.contains(QPoint(588 - c.firstX, c.y))) << "row " << c.y;
    }
    // The cut corners do not shrink the bounds, because rows such as 244 reach the full width.
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 588, 489));
}

TEST(KitHostShape, WindowShapeFollowsTheSizeAndTheCorner) {
    CKitTestWindow wnd(120, 80, KitSkinHeader(120, 80) + "<Container name=\"main\" bkcolor=\"#FFFFFFFF\" /></Window>");
    wnd.Create(nullptr, "shape");
    CQtWindowHost* host = wnd.QtHost();
    ASSERT_NE(host, nullptr);
    // The shape is already set after Create; the window is never shown here.
    EXPECT_EQ(host->Shape(), BuildRoundRegion(120, 80, 5, 5));
    EXPECT_EQ(host->Widget()->size(), QSize(120, 80));
    // No way to resize: minimum and maximum are the size.
    EXPECT_EQ(host->Widget()->minimumSize(), host->Widget()->maximumSize());
    // Resizing must rebuild the region for the new size with the same 5 x 5 corner, not scale or
    // keep the old one.
    host->Resize(200, 100);
    EXPECT_EQ(host->Shape(), BuildRoundRegion(200, 100, 5, 5));
    EXPECT_TRUE(host->Widget()->windowFlags() & Qt::FramelessWindowHint);
}

}  // namespace
