// Full layout and paint of a window of about 150 controls, shaped like the main window (title
// bar, menu bar, three columns of rows and buttons, floating drop-downs), through a renderer
// that draws nothing, so that the figure is the kit's own cost.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "kit/UIContainer.h"
#include "kit/UIControls.h"
#include "kit/UIManager.h"
#include "kit/UIPlatform.h"
#include "kit/UIResource.h"
#include "tests/support/kit/InlinePlatform.h"

namespace {

// Measures what the UI kit spends on laying out and painting a fixed control tree, with image
// decoding and drawing replaced by stubs. A fixture registers placeholder resources, installs the
// stub platform and builds the tree once, so construction stays outside the timed loops. One
// benchmark then repeats the layout alone, and the other repaints through a renderer that only
// counts calls. The platform pointer is process-wide state, so the fixture must set it before
// building and two fixtures must not overlap.
class CSizedImage : public IUIImage {
public:
    int Width() const override { return 5; }
    int Height() const override { return 29; }
};

// Decodes every resource into a 5 x 29 image, so that nine-slice pieces are computed.
class CBenchPlatform : public CInlinePlatform {
public:
    // The bytes and the colour are ignored, so a one-byte placeholder is enough for an image
    // resource.
    std::shared_ptr<IUIImage> DecodeImage(const unsigned char*, size_t, UIColor) override {
        return std::make_shared<CSizedImage>();
    }
};

// Counts drawing and clipping calls together, pushes and pops included; text measuring is not
// counted.
class CNullRenderer : public IRenderer {
public:
    void PushClip(const CDuiRect&) override { ++m_nCalls; }
    void PopClip() override { ++m_nCalls; }
    void FillRect(const CDuiRect&, UIColor) override { ++m_nCalls; }
    void FillGradient(const CDuiRect&, UIColor, UIColor) override { ++m_nCalls; }
    void DrawBorder(const CDuiRect&, int, UIColor) override { ++m_nCalls; }
    void DrawImage(const IUIImage&, const CDuiRect&, const CDuiRect&) override { ++m_nCalls; }
    void DrawText(const CDuiRect&, const std::string&, UIColor, const TFontInfo&, unsigned) override { ++m_nCalls; }
    void DrawRuns(const CDuiRect&, const std::vector<TTextRun>&, UIColor, UIColor, const TFontInfo&,
                  unsigned) override {
        ++m_nCalls;
    }
    // Six units per byte, so "Baud" measures 24 whatever the font, and results don't depend on
    // installed fonts.
    int MeasureText(const std::string& text, const TFontInfo&) override { return static_cast<int>(text.size()) * 6; }
    long m_nCalls = 0;
};

// The new control is handed to the parent, and the returned raw pointer is for further set-up
// only, not for deletion. Callers leave a size at 0 where the layout is to decide it.
template <class T>
T* Add(CContainerUI* parent, int cx = 0, int cy = 0) {
    auto* p = new T;
    p->SetFixedWidth(cx);
    p->SetFixedHeight(cy);
    parent->Add(p);
    return p;
}

// With corners of 2 on each side, the 5 x 29 stub leaves a centre piece of 1 x 25.
const char* const kButtonImage = "res='160' restype='png' corner='2,2,2,2'";
const char* const kEditImage = "res='164' restype='png' corner='2,4,2,4'";
const char* const kComboImage = "res='180' restype='png' corner='2,2,21,2'";

void AddEditRow(CContainerUI* parent, const std::string& label) {
    auto* row = Add<CHorizontalLayoutUI>(parent, 0, 23);
    auto* l = Add<CLabelUI>(row, 80);
    l->SetText(label);
    l->SetTextStyle(UIDT_RIGHT | UIDT_VCENTER);
    auto* e = Add<CEditUI>(row);
    e->SetNormalImage(kEditImage);
    e->SetText("433.12500");
}

void AddComboRow(CContainerUI* parent, const std::string& label) {
    auto* row = Add<CHorizontalLayoutUI>(parent, 0, 22);
    row->SetInset({0, 1, 0, 1});
    auto* l = Add<CLabelUI>(row, 80);
    l->SetText(label);
    auto* c = Add<CComboBoxUI>(row);
    c->SetNormalImage(kComboImage);
    for (const char* t : {" 9600", " 19200", " 38400", " 57600", " 115200"}) c->Add(new CListLabelElementUI(t));
    // Selection follows the adding of the items, so that the index has an entry to refer to.
    c->SelectItem(2);
}

// Returns the number of controls built.
int BuildWindow(CPaintManagerUI& pm) {
    auto root = std::make_unique<CVerticalLayoutUI>();
    // Taken before the move below, which leaves the unique_ptr empty; the rest of the tree is
    // built through it.
    CVerticalLayoutUI* r = root.get();
    pm.SetInitSize(588, 489);
    pm.AddFont({"Sans", 12});
    pm.AttachRoot(std::move(root));
    r->SetInset({2, 2, 2, 2});
    r->SetBkColor(0xFFD1E8F5);
    r->SetBkColor2(0xFFC6E0F1);
    r->SetBorderSize(2);
    r->SetBorderColor(0xFF768D9B);

    auto* title = Add<CHorizontalLayoutUI>(r, 0, 33);
    title->SetBkColor(0xFFD1E8F5);
    title->SetBkColor2(0xFFC9E3F4);
    Add<CLabelUI>(title, 300)->SetText("Configuration Tool");
    Add<CControlUI>(title);
    Add<CButtonUI>(title, 26, 17)->SetNormalImage("res='150' restype='png'");
    Add<CButtonUI>(title, 45, 17)->SetNormalImage("res='144' restype='png'");

    auto* menu = Add<CHorizontalLayoutUI>(r, 0, 29);
    for (const char* t : {"File", "Language", "Help"}) Add<CButtonUI>(menu, 42)->SetText(t);

    // The widths are tight: 588 less the insets of root and body leaves 548, and the columns with
    // two gaps need 151 + 216 + 150 + 30 = 547.
    auto* body = Add<CHorizontalLayoutUI>(r);
    body->SetInset({18, 17, 18, 18});
    body->SetChildPadding(15);
    auto* col1 = Add<CVerticalLayoutUI>(body, 151);
    col1->SetBorderSize(1);
    col1->SetBorderColor(0xFF888888);
    // Unsized spacers stand before, between and after the rows, taking up the height that the
    // eight rows and the button (8 * 23 + 22 = 206) leave over.
    Add<CControlUI>(col1);
    for (int i = 1; i <= 8; ++i) {
        AddEditRow(col1, std::to_string(i));
        Add<CControlUI>(col1);
    }
    Add<CButtonUI>(col1, 0, 22)->SetNormalImage(kButtonImage);

    auto* col2 = Add<CVerticalLayoutUI>(body, 216);
    col2->SetChildPadding(11);
    auto* panel = Add<CVerticalLayoutUI>(col2, 0, 349);
    panel->SetInset({2, 18, 15, 0});
    panel->SetChildPadding(18);
    for (const char* t : {"Protocol", "Channel", "Port baud", "Link baud"}) AddComboRow(panel, t);
    for (const char* t : {"SN", "Hardware", "Firmware", "Sub-firmware"}) AddEditRow(panel, t);
    auto* status = Add<CVerticalLayoutUI>(col2, 0, 22);
    status->SetInset({1, 1, 1, 1});
    Add<CLabelUI>(status)->SetText("Read Success");

    // The fixed heights add up to 24 + 28 + 90 + 6 * (16 + 25) = 388, just what the body has
    // inside its insets.
    auto* col3 = Add<CVerticalLayoutUI>(body, 150);
    Add<CButtonUI>(col3, 0, 24)->SetNormalImage("res='179' restype='png' dest='14,0,137,24'");
    Add<CControlUI>(col3, 0, 28);
    auto* ports = Add<CVerticalLayoutUI>(col3, 0, 90);
    AddComboRow(ports, "Port");
    AddComboRow(ports, "Baud");
    for (int i = 0; i < 6; ++i) {
        Add<CControlUI>(col3, 0, 16);
        auto* b = Add<CButtonUI>(col3, 0, 25);
        b->SetNormalImage(kButtonImage);
        b->SetText("Command");
    }

    // Each panel is 90 wide but starts 42 after the previous one, the width of a menu button, so
    // neighbours overlap: the first spans 10 to 100, the second 52 to 142.
    for (int d = 0; d < 3; ++d) {
        auto* drop = Add<CVerticalLayoutUI>(r);
        drop->SetFloat(true);
        drop->SetFloatPos({10 + 42 * d, 63, 100 + 42 * d, 228});
        drop->SetBkColor(0xEEEEEEEE);
        drop->SetBorderSize(1);
        drop->SetBorderColor(0xFFFFC700);
        for (int i = 0; i < 8; ++i) {
            auto* item = Add<CButtonUI>(drop, 0, 20);
            item->SetText("Item");
            item->SetHotImage("res='175' restype='png' corner='3,3,3,3'");
        }
    }

    int count = 0;
    // A std::function, because the lambda has to call itself by name. The root counts too, and
    // children are reached only through controls that cast to CContainerUI.
    std::function<void(CControlUI*)> countAll = [&](CControlUI* p) {
        ++count;
        if (auto* c = dynamic_cast<CContainerUI*>(p))
            for (const auto& item : c->GetItems()) countAll(item.get());
    };
    countAll(pm.GetRoot());
    return count;
}

// The platform is declared before the manager, so it is destroyed after it.
struct TFixture {
    CBenchPlatform platform;
    CPaintManagerUI pm;
    int nControls = 0;
    TFixture() {
        // Static, so the registered address stays valid after the fixture is gone. The ids must
        // cover the res numbers used in the image strings above.
        static const unsigned char kByte = 0;
        for (int id : {144, 150, 160, 164, 175, 179, 180}) RegisterUIResource(id, &kByte, 1);
        SetUIPlatform(&platform);
        nControls = BuildWindow(pm);
    }
    ~TFixture() { SetUIPlatform(nullptr); }
};

void BM_Layout(benchmark::State& state) {
    TFixture f;
    for (auto _ : state) {
        // Requested anew in each iteration, so that later passes don't find the layout already up
        // to date.
        f.pm.NeedUpdate();
        f.pm.UpdateLayout();
    }
    state.counters["controls"] = f.nControls;
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);

// UpdateLayout is not called here: the layout's share of the time comes from Paint acting on the
// NeedUpdate request.
void BM_LayoutAndPaint(benchmark::State& state) {
    TFixture f;
    CNullRenderer r;
    // Must match the size given to SetInitSize, or the paint covers another area than the window.
    const CDuiRect all{0, 0, 588, 489};
    for (auto _ : state) {
        f.pm.NeedUpdate();
        f.pm.Paint(r, all);
    }
    state.counters["controls"] = f.nControls;
    // The counter runs over all iterations, so 3000 calls in 10 iterations report 300 per frame.
    state.counters["calls/frame"] = static_cast<double>(r.m_nCalls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LayoutAndPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
