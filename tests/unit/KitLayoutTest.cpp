// The kit's layout arithmetic, hit testing and painting, without a display: a recording
// renderer stands in for the host's painter and a tiny platform decodes "images" that are
// just their size written as text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kit/UIContainer.h"
#include "kit/UIControls.h"
#include "kit/UIManager.h"
#include "kit/UIPlatform.h"
#include "kit/UIResource.h"
#include "tests/support/kit/InlinePlatform.h"

namespace {

class CFakeImage : public IUIImage {
public:
    CFakeImage(int w, int h) : m_w(w), m_h(h) {}
    int Width() const override { return m_w; }
    int Height() const override { return m_h; }

private:
    int m_w;
    int m_h;
};

// Decodes resources of the form "WxH"; counts decodes.
class CImagePlatform : public CInlinePlatform {
public:
    std::shared_ptr<IUIImage> DecodeImage(const unsigned char* data, size_t size, UIColor mask) override {
        std::string s(reinterpret_cast<const char*>(data), size);
        int w = 0;
        int h = 0;
        if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2) return nullptr;
        m_decodes.push_back(mask);
        return std::make_shared<CFakeImage>(w, h);
    }

    std::vector<UIColor> m_decodes;
};

struct TOp {
    std::string sKind;  // fill, gradient, border, image, text, runs
    CDuiRect rc;        // destination
    CDuiRect rcSource;  // image source
    CDuiRect rcClip;    // clip in force
    UIColor c1 = 0;
    UIColor c2 = 0;
    std::string sText;
    unsigned uStyle = 0;
    std::string sFont;
    int nImageWidth = 0;
};

class CRecordingRenderer : public IRenderer {
public:
    void PushClip(const CDuiRect& rc) override {
        m_clips.push_back(m_clips.empty() ? rc : m_clips.back().Intersect(rc));
    }
    void PopClip() override { m_clips.pop_back(); }
    void FillRect(const CDuiRect& rc, UIColor color) override { Add({"fill", rc, {}, Clip(), color}); }
    void FillGradient(const CDuiRect& rc, UIColor top, UIColor bottom) override {
        Add({"gradient", rc, {}, Clip(), top, bottom});
    }
    void DrawBorder(const CDuiRect& rc, int size, UIColor color) override {
        TOp op{"border", rc, {}, Clip(), color};
        op.uStyle = static_cast<unsigned>(size);
        Add(op);
    }
    void DrawImage(const IUIImage& img, const CDuiRect& dest, const CDuiRect& source) override {
        TOp op{"image", dest, source, Clip()};
        op.nImageWidth = img.Width();
        Add(op);
    }
    void DrawText(const CDuiRect& rc, const std::string& text, UIColor color, const TFontInfo& font,
                  unsigned style) override {
        Add({"text", rc, {}, Clip(), color, 0, text, style, font.sName});
    }
    void DrawRuns(const CDuiRect& rc, const std::vector<TTextRun>& runs, UIColor color, UIColor linkColor,
                  const TFontInfo& font, unsigned style) override {
        std::string joined;
        for (const auto& r : runs) joined += (r.bLink ? "[a]" : "") + std::string(r.bUnderline ? "[u]" : "") + r.sText + "|";
        Add({"runs", rc, {}, Clip(), color, linkColor, joined, style, font.sName});
    }
    int MeasureText(const std::string& text, const TFontInfo&) override { return static_cast<int>(text.size()) * 6; }

    std::vector<TOp> Of(const std::string& kind) const {
        std::vector<TOp> out;
        for (const auto& op : m_ops)
            if (op.sKind == kind) out.push_back(op);
        return out;
    }

    std::vector<TOp> m_ops;
    std::vector<CDuiRect> m_clips;

private:
    CDuiRect Clip() const { return m_clips.empty() ? CDuiRect{-10000, -10000, 10000, 10000} : m_clips.back(); }
    void Add(const TOp& op) { m_ops.push_back(op); }
};

// Adds a new control of type T to a container and returns it.
template <class T>
T* AddNew(CContainerUI* parent) {
    auto* p = new T;
    EXPECT_TRUE(parent->Add(p));
    return p;
}

CControlUI* AddFixed(CContainerUI* parent, int cx, int cy) {
    auto* p = AddNew<CControlUI>(parent);
    p->SetFixedWidth(cx);
    p->SetFixedHeight(cy);
    return p;
}

// A window manager of the given size with a vertical root.
struct TWindow {
    CPaintManagerUI pm;
    CVerticalLayoutUI* pRoot = nullptr;

    TWindow(int cx, int cy) {
        auto root = std::make_unique<CVerticalLayoutUI>();
        pRoot = root.get();
        pm.SetInitSize(cx, cy);
        pm.AttachRoot(std::move(root));
    }
};

const CDuiRect kFull{0, 0, 10000, 10000};

}  // namespace

// The main window's start-up arithmetic, rebuilt from plain kit layouts: root inset 2,
// title 33, menu 29, body inset (18,17,18,18) with three columns 151/216/150 and gap 15.
TEST(KitLayout, MainWindowArithmetic) {
    TWindow w(588, 489);
    w.pRoot->SetInset({2, 2, 2, 2});
    auto* title = AddNew<CHorizontalLayoutUI>(w.pRoot);
    title->SetFixedHeight(33);
    title->SetInset({3, 2, 3, 2});
    AddNew<CControlUI>(title);                       // free width
    CControlUI* close = AddFixed(title, 45, 17);     // hangs from the top of the row
    auto* menu = AddNew<CHorizontalLayoutUI>(w.pRoot);
    menu->SetFixedHeight(29);
    menu->SetInset({8, 10, 0, 0});
    CControlUI* file = AddFixed(menu, 42, 0);
    auto* body = AddNew<CHorizontalLayoutUI>(w.pRoot);
    body->SetInset({18, 17, 18, 18});
    body->SetChildPadding(15);

    auto* col1 = AddNew<CContainerUI>(body);  // a group box: plain container, full height
    col1->SetFixedWidth(151);
    auto* col1Frame = AddNew<CVerticalLayoutUI>(col1);

    auto* col2 = AddNew<CVerticalLayoutUI>(body);
    col2->SetFixedWidth(216);
    col2->SetChildPadding(11);
    CControlUI* panel = AddFixed(col2, 0, 349);
    panel->SetPadding({0, 6, 0, 0});
    auto* statusBox = AddNew<CVerticalLayoutUI>(col2);
    statusBox->SetFixedHeight(22);
    statusBox->SetInset({1, 1, 1, 1});
    auto* status = AddNew<CLabelUI>(statusBox);

    auto* col3 = AddNew<CVerticalLayoutUI>(body);
    col3->SetFixedWidth(150);
    AddFixed(col3, 0, 24);
    AddFixed(col3, 0, 28);
    AddFixed(col3, 0, 90);
    CControlUI* lastButton = nullptr;
    CControlUI* lastGap = nullptr;
    for (int i = 0; i < 6; ++i) {
        AddFixed(col3, 0, 16);
        lastButton = AddFixed(col3, 0, 25);
    }
    lastGap = AddFixed(col3, 0, 16);

    w.pm.UpdateLayout();
    EXPECT_EQ(title->GetPos(), (CDuiRect{2, 2, 586, 35}));
    EXPECT_EQ(close->GetPos(), (CDuiRect{538, 4, 583, 21}));  // 4 below the top, 5 from the right
    EXPECT_EQ(file->GetPos(), (CDuiRect{10, 45, 52, 64}));    // 19 high: the row's rest
    EXPECT_EQ(body->GetPos(), (CDuiRect{2, 64, 586, 487}));   // 584 x 423
    EXPECT_EQ(col1->GetPos(), (CDuiRect{20, 81, 171, 469}));  // the full 388
    EXPECT_EQ(col1Frame->GetPos(), col1->GetPos());
    EXPECT_EQ(col2->GetPos(), (CDuiRect{186, 81, 402, 469}));
    EXPECT_EQ(col3->GetPos(), (CDuiRect{417, 81, 567, 469}));  // 547 of 548 used
    EXPECT_EQ(panel->GetPos(), (CDuiRect{186, 87, 402, 436}));
    EXPECT_EQ(statusBox->GetPos(), (CDuiRect{186, 447, 402, 469}));  // 6 + 349 + 11 + 22 = 388
    EXPECT_EQ(status->GetPos(), (CDuiRect{187, 448, 401, 468}));
    // Column 3 asks 404: the Export button ends at the inner bottom, the last gap falls outside.
    EXPECT_EQ(lastButton->GetPos().bottom, 469);
    EXPECT_EQ(lastGap->GetPos(), (CDuiRect{417, 469, 567, 485}));
    EXPECT_EQ(w.pm.FindControl(CDuiPoint{450, 475}), body);  // not the gap: clipped by column 3

    // The progress bar: a right margin shrinks the label from the right, down to nothing.
    struct {
        int nRight;
        int nWidth;
    } progress[] = {{0, 214}, {108, 106}, {214, 0}, {216, 0}};
    for (const auto& p : progress) {
        status->SetPadding({0, 0, p.nRight, 0});
        w.pm.UpdateLayout();
        EXPECT_EQ(status->GetPos().left, 187) << p.nRight;
        EXPECT_EQ(status->GetPos().GetWidth(), p.nWidth) << p.nRight;
    }
}

// Fixed sizes, outer margins and child padding first; the rest shared equally, the leftover
// pixels one each to the first flexible children.
TEST(KitLayout, BoxSharesTheRestEquallyAlongEitherAxis) {
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        CPaintManagerUI pm;
        std::unique_ptr<CBoxLayoutUI> box;
        if (vertical) box = std::make_unique<CVerticalLayoutUI>();
        else box = std::make_unique<CHorizontalLayoutUI>();
        CBoxLayoutUI* b = box.get();
        pm.SetInitSize(300, 300);
        pm.AttachRoot(std::move(box));
        b->SetInset({5, 7, 3, 1});  // inner 292 x 292, starting at (5, 7)
        b->SetChildPadding(4);
        auto along = [vertical](CControlUI* c, int n) {
            if (vertical) c->SetFixedHeight(n);
            else c->SetFixedWidth(n);
        };
        CControlUI* fixed = AddNew<CControlUI>(b);
        along(fixed, 50);
        CControlUI* flex1 = AddNew<CControlUI>(b);
        CControlUI* margin = AddNew<CControlUI>(b);
        along(margin, 20);
        margin->SetPadding(vertical ? CDuiRect{0, 3, 0, 2} : CDuiRect{3, 0, 2, 0});
        CControlUI* hidden = AddNew<CControlUI>(b);
        hidden->SetVisible(false);  // takes no room and no child padding
        CControlUI* flex2 = AddNew<CControlUI>(b);
        CControlUI* flex3 = AddNew<CControlUI>(b);
        pm.UpdateLayout();
        // 292 - 50 - (20 + 5) - 4 * 4 = 201 for three: 67 each, nothing left over.
        auto start = [vertical](CControlUI* c) { return vertical ? c->GetPos().top : c->GetPos().left; };
        auto len = [vertical](CControlUI* c) {
            return vertical ? c->GetPos().GetHeight() : c->GetPos().GetWidth();
        };
        const int s0 = vertical ? 7 : 5;
        EXPECT_EQ(start(fixed), s0);
        EXPECT_EQ(len(fixed), 50);
        EXPECT_EQ(start(flex1), s0 + 54);
        EXPECT_EQ(len(flex1), 67);
        EXPECT_EQ(start(margin), s0 + 54 + 67 + 4 + 3);
        EXPECT_EQ(start(flex2), s0 + 54 + 67 + 4 + 25 + 4);
        EXPECT_EQ(len(flex2), 67);
        EXPECT_EQ(len(flex3), 67);
        EXPECT_EQ(start(flex3) + len(flex3), s0 + 292);
        // Across the axis: the full inner size.
        const CDuiRect& r = flex1->GetPos();
        EXPECT_EQ(vertical ? r.left : r.top, vertical ? 5 : 7);
        EXPECT_EQ(vertical ? r.GetWidth() : r.GetHeight(), 292);

        // Two pixels more: the first two flexible children get one each.
        b->SetInset({5, 7, 1, -1});
        pm.UpdateLayout();
        EXPECT_EQ(len(flex1), 68);
        EXPECT_EQ(len(flex2), 68);
        EXPECT_EQ(len(flex3), 67);
        EXPECT_EQ(start(flex3) + len(flex3), s0 + 294);
        EXPECT_TRUE(hidden->GetPos().IsEmpty());
    }
}

// A group's content: N fixed rows between N + 1 spacers come out evenly spread.
TEST(KitLayout, SpacersSpreadFixedRowsEvenly) {
    TWindow w(125, 369);
    CControlUI* spacers[4];
    CControlUI* rows[3];
    spacers[0] = AddNew<CControlUI>(w.pRoot);
    for (int i = 0; i < 3; ++i) {
        rows[i] = AddFixed(w.pRoot, 0, 23);
        spacers[i + 1] = AddNew<CControlUI>(w.pRoot);
    }
    w.pm.UpdateLayout();
    // 369 - 69 = 300 for four spacers: 75 each.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->GetPos().top, 75 + i * (23 + 75));
        EXPECT_EQ(rows[i]->GetPos().GetWidth(), 125);
    }
    EXPECT_EQ(spacers[3]->GetPos(), (CDuiRect{0, 294, 125, 369}));
}

// Across a row, a fixed size sits at the start; outer margins move it; a control that does
// not fit is placed anyway and clipped by its parent when painted.
TEST(KitLayout, AcrossTheAxisAndOverflow) {
    TWindow w(200, 100);
    auto* row = AddNew<CHorizontalLayoutUI>(w.pRoot);
    row->SetFixedHeight(40);
    CControlUI* low = AddFixed(row, 30, 17);
    CControlUI* padded = AddFixed(row, 30, 0);
    padded->SetPadding({2, 5, 0, 8});
    CControlUI* wide = AddFixed(row, 300, 0);  // does not fit
    wide->SetBkColor(0xFF112233);
    CControlUI* rest = AddNew<CControlUI>(row);  // nothing left for it
    w.pm.UpdateLayout();
    EXPECT_EQ(rest->GetPos(), (CDuiRect{362, 0, 362, 40}));
    EXPECT_EQ(low->GetPos(), (CDuiRect{0, 0, 30, 17}));
    EXPECT_EQ(padded->GetPos(), (CDuiRect{32, 5, 62, 32}));
    EXPECT_EQ(wide->GetPos(), (CDuiRect{62, 0, 362, 40}));

    CRecordingRenderer r;
    w.pm.Paint(r, kFull);
    auto fills = r.Of("fill");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rc, wide->GetPos());
    EXPECT_EQ(fills[0].rcClip, (CDuiRect{62, 0, 200, 40}));
    EXPECT_TRUE(r.m_clips.empty());
    EXPECT_EQ(w.pm.FindControl(CDuiPoint{250, 10}), nullptr);  // outside the window
}

// Floats sit at their own rectangle in window coordinates, are drawn after the others and
// hit first; hidden ones are neither drawn nor hit.
TEST(KitLayout, FloatsAtWindowCoordinatesAboveTheRest) {
    TWindow w(300, 300);
    w.pRoot->SetInset({10, 10, 10, 10});
    auto* holder = AddNew<CVerticalLayoutUI>(w.pRoot);
    holder->SetInset({20, 20, 0, 0});
    auto* drop = AddNew<CVerticalLayoutUI>(holder);
    drop->SetFloat(true);
    drop->SetFloatPos({94, 63, 184, 85});
    drop->SetBkColor(0xEEEEEEEE);
    drop->SetInset({1, 1, 1, 1});
    auto* item = AddNew<CButtonUI>(drop);
    item->SetFixedHeight(20);
    CControlUI* under = AddNew<CControlUI>(holder);  // fills the holder, added after the float
    under->SetBkColor(0xFF00FF00);
    w.pm.UpdateLayout();

    EXPECT_EQ(drop->GetPos(), (CDuiRect{94, 63, 184, 85}));
    EXPECT_EQ(item->GetPos(), (CDuiRect{95, 64, 183, 84}));
    EXPECT_EQ(under->GetPos(), (CDuiRect{30, 30, 290, 290}));  // the float took no room
    EXPECT_EQ(w.pm.FindControl(CDuiPoint{100, 70}), item);
    CRecordingRenderer r;
    w.pm.Paint(r, kFull);
    auto fills = r.Of("fill");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].c1, 0xFF00FF00u);
    EXPECT_EQ(fills[1].c1, 0xEEEEEEEEu);

    drop->SetVisible(false);
    EXPECT_TRUE(w.pm.IsUpdateNeeded());
    EXPECT_EQ(w.pm.FindControl(CDuiPoint{100, 70}), under);
    CRecordingRenderer r2;
    w.pm.Paint(r2, kFull);
    EXPECT_EQ(r2.Of("fill").size(), 1u);
}

// Background colours, borders, text colours and fonts.
TEST(KitPaint, ColoursBordersAndText) {
    TWindow w(200, 200);
    w.pm.SetDefaultFontColor(0xFF386382);
    w.pm.AddFont({"Sans", 12});
    w.pm.AddFont({"Sans", 13, true});
    w.pRoot->SetBkColor(0xFFD1E8F5);
    w.pRoot->SetBkColor2(0xFFC6E0F1);
    w.pRoot->SetBorderSize(2);
    w.pRoot->SetBorderColor(0xFF768D9B);
    auto* plain = AddNew<CLabelUI>(w.pRoot);
    plain->SetText("plain");
    plain->SetTextPadding({1, 2, 3, 4});
    auto* titled = AddNew<CLabelUI>(w.pRoot);
    titled->SetText("title");
    titled->SetFont(1);
    titled->SetTextColor(0xFF447AA1);
    titled->SetTextStyle(UIDT_LEFT | UIDT_VCENTER);
    auto* off = AddNew<CLabelUI>(w.pRoot);
    off->SetText("off");
    off->SetTextColor(0xFF447AA1);
    off->SetEnabled(false);
    auto* html = AddNew<CButtonUI>(w.pRoot);
    html->SetShowHtml(true);
    html->SetText("{u}{a}www{/a}{/u}");
    w.pm.UpdateLayout();

    CRecordingRenderer r;
    w.pm.Paint(r, kFull);
    ASSERT_EQ(r.Of("gradient").size(), 1u);
    EXPECT_EQ(r.Of("gradient")[0].c1, 0xFFD1E8F5u);  // first colour at the top
    EXPECT_EQ(r.Of("gradient")[0].c2, 0xFFC6E0F1u);
    ASSERT_EQ(r.Of("border").size(), 1u);
    EXPECT_EQ(r.Of("border")[0].rc, (CDuiRect{0, 0, 200, 200}));
    EXPECT_EQ(r.Of("border")[0].uStyle, 2u);
    // The border is drawn after the children.
    EXPECT_EQ(r.m_ops.back().sKind, "border");

    auto texts = r.Of("text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].sText, "plain");
    EXPECT_EQ(texts[0].c1, 0xFF386382u);  // no colour of its own: the skin's default
    EXPECT_EQ(texts[0].rc, (CDuiRect{1, 2, 197, 46}));
    EXPECT_EQ(texts[0].uStyle, unsigned(UIDT_VCENTER));
    EXPECT_EQ(texts[1].c1, 0xFF447AA1u);
    EXPECT_EQ(texts[1].sFont, "Sans");
    EXPECT_EQ(texts[2].c1, w.pm.GetDefaultDisabledColor());
    auto runs = r.Of("runs");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].sText, "[a][u]www|");
    EXPECT_EQ(runs[0].c2, w.pm.GetDefaultLinkColor());
}

// Images: nine-slice pieces, dest relative to the control, a source past the image's edge
// passed on as is, decoding once per (resource, mask), nothing without the resource.
TEST(KitPaint, ImagesThroughTheRenderer) {
    static const char k5x29[] = "5x29";
    static const char k123x24[] = "123x24";
    static const char k70x177[] = "70x177";
    RegisterUIResource(9160, reinterpret_cast<const unsigned char*>(k5x29), std::strlen(k5x29));
    RegisterUIResource(9179, reinterpret_cast<const unsigned char*>(k123x24), std::strlen(k123x24));
    RegisterUIResource(9159, reinterpret_cast<const unsigned char*>(k70x177), std::strlen(k70x177));
    CImagePlatform platform;
    SetUIPlatform(&platform);

    TWindow w(400, 200);
    w.pRoot->SetInset({10, 20, 0, 0});
    auto* button = AddNew<CButtonUI>(w.pRoot);
    button->SetFixedWidth(100);
    button->SetFixedHeight(25);
    button->SetNormalImage("res='9160' restype='png' corner='2,2,2,2'");
    auto* logo = AddNew<CButtonUI>(w.pRoot);
    logo->SetFixedWidth(150);
    logo->SetFixedHeight(24);
    logo->SetNormalImage("res='9179' restype='png' dest='14,0,137,24'");
    auto* rail = AddNew<CControlUI>(w.pRoot);
    rail->SetFixedHeight(16);
    rail->SetBkImage("res='9159' restype='png' source='54,162,70,178' mask='#FFFF00FF'");
    auto* missing = AddNew<CControlUI>(w.pRoot);
    missing->SetBkImage("res='9999' restype='png'");
    w.pm.UpdateLayout();

    CRecordingRenderer r;
    w.pm.Paint(r, kFull);
    auto images = r.Of("image");
    ASSERT_EQ(images.size(), 9u + 1u + 1u);
    // Button at (10, 20, 110, 45) from a 5 x 29 image with corners 2.
    const CDuiRect dest[9] = {{10, 20, 12, 22}, {12, 20, 108, 22}, {108, 20, 110, 22},
                              {10, 22, 12, 43}, {12, 22, 108, 43}, {108, 22, 110, 43},
                              {10, 43, 12, 45}, {12, 43, 108, 45}, {108, 43, 110, 45}};
    const CDuiRect src[9] = {{0, 0, 2, 2},   {2, 0, 3, 2},   {3, 0, 5, 2},   {0, 2, 2, 27}, {2, 2, 3, 27},
                             {3, 2, 5, 27}, {0, 27, 2, 29}, {2, 27, 3, 29}, {3, 27, 5, 29}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(images[i].rc, dest[i]) << i;
        EXPECT_EQ(images[i].rcSource, src[i]) << i;
        EXPECT_EQ(images[i].rcClip, button->GetPos()) << i;
    }
    EXPECT_EQ(images[9].rc, (CDuiRect{24, 45, 147, 69}));  // 14 from the control's left
    EXPECT_EQ(images[9].rcSource, (CDuiRect{0, 0, 123, 24}));
    EXPECT_EQ(images[10].rcSource, (CDuiRect{54, 162, 70, 178}));  // past row 177: as is
    EXPECT_EQ(images[10].rc, rail->GetPos());

    // Painting again decodes nothing new; the mask went to the decoder.
    w.pm.Paint(r, kFull);
    ASSERT_EQ(platform.m_decodes.size(), 3u);
    EXPECT_EQ(platform.m_decodes[2], 0xFFFF00FFu);

    SetUIPlatform(nullptr);
    CPaintManagerUI bare;
    bare.SetInitSize(50, 50);
    auto c = std::make_unique<CControlUI>();
    c->SetBkImage("res='9160' restype='png'");
    bare.AttachRoot(std::move(c));
    CRecordingRenderer none;
    bare.Paint(none, kFull);
    EXPECT_TRUE(none.Of("image").empty());  // no platform: nothing drawn
}

// Push buttons: disabled > pushed > hot > normal, an empty state image falls back to normal.
TEST(KitPaint, ButtonStateImages) {
    static const char k5x5[] = "5x5";
    for (int id : {9201, 9202, 9203, 9204})
        RegisterUIResource(id, reinterpret_cast<const unsigned char*>(k5x5), 3);
    CImagePlatform platform;
    SetUIPlatform(&platform);
    struct {
        const char* sCase;
        bool bHot, bPushed, bEnabled, bAllImages;
        int nDrawnRes;
    } cases[] = {
        {"normal", false, false, true, true, 9201},     {"hot", true, false, true, true, 9202},
        {"pushed", true, true, true, true, 9203},       {"disabled", false, false, false, true, 9204},
        {"hot, no hot image", true, false, true, false, 9201},
        {"disabled, no disabled image", false, false, false, false, 9201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sCase);
        TWindow w(100, 30);
        auto* b = AddNew<CButtonUI>(w.pRoot);
        // The source rectangle tells which image was drawn.
        b->SetNormalImage("res='9201' source='0,0,1,1'");
        if (c.bAllImages) {
            b->SetHotImage("res='9202' source='0,0,2,2'");
            b->SetPushedImage("res='9203' source='0,0,3,3'");
            b->SetDisabledImage("res='9204' source='0,0,4,4'");
        }
        w.pm.UpdateLayout();
        if (c.bHot) w.pm.OnMouseMove({5, 5});
        if (c.bPushed) w.pm.OnMouseDown({5, 5});
        if (!c.bEnabled) b->SetEnabled(false);
        CRecordingRenderer r;
        w.pm.Paint(r, kFull);
        auto images = r.Of("image");
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].rcSource.right, c.nDrawnRes - 9200);
    }
    SetUIPlatform(nullptr);
}

// The focus mark: a frame of its own colour around the focused control, drawn over the tree,
// from the first key the kit takes until the next press.
TEST(KitLayout, FocusMarkFramesTheFocusedControlFromAKeyToThePress) {
    TWindow w(200, 100);
    CButtonUI* first = AddNew<CButtonUI>(w.pRoot);
    first->SetFixedHeight(20);
    CButtonUI* second = AddNew<CButtonUI>(w.pRoot);
    second->SetFixedHeight(20);
    w.pm.UpdateLayout();
    auto marks = [&w] {
        CRecordingRenderer r;
        w.pm.Paint(r, kFull);
        std::vector<CDuiRect> out;
        const std::vector<TOp> borders = r.Of("border");
        for (size_t i = 0; i < borders.size(); ++i) {
            if (borders[i].c1 != CPaintManagerUI::kFocusMarkColor) continue;
            EXPECT_EQ(i + 1, borders.size()) << "the mark is drawn last";
            out.push_back(borders[i].rc);
        }
        return out;
    };
    w.pm.OnMouseDown({5, 5});
    w.pm.OnMouseUp({5, 5});
    EXPECT_EQ(w.pm.GetFocus(), first);
    EXPECT_EQ(marks(), std::vector<CDuiRect>{}) << "focused by the mouse";
    w.pm.OnKeyDown(UIKEY_TAB, false);
    EXPECT_EQ(marks(), std::vector<CDuiRect>{CPaintManagerUI::FocusMarkRect(second->GetPos())});
    w.pm.OnMouseDown({5, 5});
    EXPECT_EQ(marks(), std::vector<CDuiRect>{});
}
