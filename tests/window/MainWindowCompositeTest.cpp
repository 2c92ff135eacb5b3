// The composite controls on their own, through the kit's model: the group's tree, its
// spacers and caption widths, the rows' sizes and enable order.
#include <gtest/gtest.h>

#include <memory>

#include "kit/UIManager.h"
#include "ui/controls/GroupBoxUI.h"
#include "ui/controls/LabelAndComboUI.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

// A stand-in row of fixed height.
std::unique_ptr<CControlUI> MakeRow() {
    auto row = std::make_unique<CControlUI>();
    // RowsAreSpreadEvenlyOverTheContentHeight computes its positions from this 22, so a change
    // here shifts those expected rectangles.
    row->SetFixedHeight(22);
    return row;
}

// Gives null both for a null child and for a control that is no container, so callers assert on
// the result before going one level deeper.
CContainerUI* AsContainer(CControlUI* c) { return dynamic_cast<CContainerUI*>(c); }

}  // namespace

// A Chinese character counts as two bytes here, so the captions measure 17, 8, 13 and 18 bytes.
// The third row tells GBK from UTF-8: in UTF-8 it would be 17 bytes like the first, yet it must
// come out at 83 and not 109.
TEST(CompositeGroupBox, CaptionWidthsFollowTheGbkByteCount) {
    struct Case {
        const char* caption;
        int atConstruction;
        int afterSetCaption;
    };
    const Case cases[] = {
        {"TX Frequency(MHZ)", 109, 115},
        {"端口设置", 52, 55},
        {"发射频率(MHZ)", 83, 89},
        {"Communication Port", 115, 122},
    };
    for (const Case& c : cases) {
        CGroupBoxUI group(c.caption);
        ASSERT_NE(group.GetCaptionLabel(), nullptr) << c.caption;
        EXPECT_EQ(group.GetCaptionLabel()->GetFixedWidth(), c.atConstruction) << c.caption;
        EXPECT_EQ(group.GetCaptionLabel()->GetTextStyle(), UIDT_CENTER | UIDT_VCENTER);
        // Setting the very same text still changes the width, for example from 52 to 55: the
        // constructor and SetCaption size the label differently, and both results are pinned.
        group.SetCaption(c.caption);
        EXPECT_EQ(group.GetCaptionLabel()->GetFixedWidth(), c.afterSetCaption) << c.caption;
        EXPECT_EQ(group.GetCaptionLabel()->GetText(), c.caption);
    }
}

// Whether a label exists is settled at construction. SetCaption on a group without one must
// neither fail nor create it later, so the top row keeps its two pieces.
TEST(CompositeGroupBox, EmptyCaptionBuildsNoLabelAndSetCaptionChangesNothing) {
    CGroupBoxUI group("");
    EXPECT_EQ(group.GetCaptionLabel(), nullptr);
    // Top row: the corner piece directly followed by the right piece.
    CContainerUI* frame = AsContainer(group.GetItemAt(0));
    ASSERT_NE(frame, nullptr);
    CContainerUI* top = AsContainer(frame->GetItemAt(0));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetCount(), 2);
    group.SetCaption("端口设置");
    EXPECT_EQ(group.GetCaptionLabel(), nullptr);
    EXPECT_EQ(top->GetCount(), 2);
}

TEST(CompositeGroupBox, AddedRowsAlternateWithSpacersAndTheGroupCountsOne) {
    CGroupBoxUI group("端口设置");
    EXPECT_EQ(group.GetContentLayout()->GetCount(), 1) << "only the leading spacer";

    std::vector<CControlUI*> rows;
    for (int i = 0; i < 3; ++i) {
        auto row = MakeRow();
        rows.push_back(row.get());
        // The group takes over the released row, so the raw pointers kept in rows stay valid for
        // the comparisons below.
        ASSERT_TRUE(group.Add(row.release()));
    }
    CVerticalLayoutUI* content = group.GetContentLayout();
    // One leading spacer plus a row and a spacer for each Add: 1 + 3 * 2 = 7.
    ASSERT_EQ(content->GetCount(), 7);
    for (int i = 0; i < 7; ++i) {
        // Rows sit at the odd places: i = 5 gives 5 / 2 = 2, the third row.
        if (i % 2 == 1) {
            EXPECT_EQ(content->GetItemAt(i), rows[static_cast<size_t>(i / 2)]);
        } else {
            // A fixed height of 0 leaves the spacer flexible, which lets the spacers share the
            // height the rows do not use.
            EXPECT_EQ(content->GetItemAt(i)->GetFixedHeight(), 0) << "spacer " << i;
        }
    }
    // Only adding is redirected: the container interface sees the one outer frame.
    EXPECT_EQ(group.GetCount(), 1);
    EXPECT_EQ(group.GetItemAt(0)->GetClass(), "VerticalLayout");

    // A refused control gets no spacer.
    EXPECT_FALSE(group.Add(rows[0]));
    EXPECT_FALSE(group.Add(nullptr));
    EXPECT_EQ(content->GetCount(), 7);
}

TEST(CompositeGroupBox, RowsAreSpreadEvenlyOverTheContentHeight) {
    CPaintManagerUI pm;
    auto root = std::make_unique<CVerticalLayoutUI>();
    auto owned = std::make_unique<CGroupBoxUI>("端口设置");
    CGroupBoxUI* group = owned.get();
    // The smart pointer lets go after Add has succeeded; if the assertion leaves the test early,
    // the group is still freed.
    ASSERT_TRUE(root->Add(group));
    (void)owned.release();
    std::vector<CControlUI*> rows;
    for (int i = 0; i < 2; ++i) {
        auto row = MakeRow();
        rows.push_back(row.get());
        ASSERT_TRUE(group->Add(row.release()));
    }
    pm.AttachRoot(std::move(root));
    pm.SetClientSize(150, 90);
    pm.UpdateLayout();

    // Content: 90 - 12 (top row) - 1 (bottom line) = 77; 77 - 44 = 33 in three gaps of 11.
    EXPECT_EQ(rows[0]->GetPos(), (CDuiRect{13, 23, 137, 45}));
    EXPECT_EQ(rows[1]->GetPos(), (CDuiRect{13, 56, 137, 78}));
    // The caption sits in the top row after the 11-pixel corner piece.
    EXPECT_EQ(group->GetCaptionLabel()->GetPos(), (CDuiRect{11, 0, 63, 12}));
}

TEST(CompositeRows, SizesStylesAndImages) {
    CEditUI* edit = nullptr;
    CLabelUI* editLabel = nullptr;
    // The constructor hands out its inner controls through the pointer arguments; they are usable
    // as long as the row lives.
    CLabelAndEditUI editRow("序列号:", 80, &edit, &editLabel);
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(editLabel, editRow.GetLabel());
    EXPECT_EQ(editRow.GetFixedHeight(), 23);
    EXPECT_EQ(editRow.GetInset(), (CDuiRect{}));
    EXPECT_EQ(editLabel->GetFixedWidth(), 80);
    EXPECT_EQ(editLabel->GetTextStyle(), UIDT_RIGHT | UIDT_VCENTER);
    EXPECT_EQ(editLabel->GetTextPadding(), (CDuiRect{0, 0, 2, 0}));
    EXPECT_EQ(edit->GetNormalImage(), "res='164' restype='png' corner='2,4,2,4'");
    EXPECT_EQ(edit->GetDisabledImage(), "res='170' restype='png' corner='2,4,2,4'");
    // No fixed width on the field: it is the part of the row that stretches, while the label stays
    // at 80.
    EXPECT_EQ(edit->GetFixedWidth(), 0);

    CComboBoxUI* combo = nullptr;
    CLabelAndComboUI comboRow("波特率:", 42, &combo);  // no place for the label: still built
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(comboRow.GetLabel(), nullptr);
    EXPECT_EQ(comboRow.GetCount(), 2);
    EXPECT_EQ(comboRow.GetFixedHeight(), 22);
    // One pixel above and below leaves the combo 20 of the row's 22 pixels; the edit row has no
    // inset.
    EXPECT_EQ(comboRow.GetInset(), (CDuiRect{0, 1, 0, 1}));
    EXPECT_EQ(comboRow.GetLabel()->GetTextStyle(), UIDT_RIGHT);
    EXPECT_EQ(comboRow.GetLabel()->GetTextPadding(), (CDuiRect{0, 2, 2, 0}));
    EXPECT_EQ(combo->GetNormalImage(), "res='180' restype='png' corner='2,2,21,2'");
    EXPECT_EQ(combo->GetHotImage(), "res='181' restype='png' corner='2,2,21,2'");
    EXPECT_EQ(combo->GetDisabledImage(), "res='183' restype='png' corner='2,2,21,2'");
    EXPECT_EQ(combo->GetPushedImage(), "");
}

TEST(CompositeRows, LabelKeepsItsWidthAndTheFieldTakesTheRest) {
    struct Case {
        int rowWidth;
        int fieldWidth;
    };
    // 125 - 36 = 89 for the field. At 36 the label uses up the row, and at 20 it is wider than the
    // row but must not shrink.
    for (const Case c : {Case{125, 89}, Case{36, 0}, Case{20, 0}}) {
        CPaintManagerUI pm;
        auto root = std::make_unique<CVerticalLayoutUI>();
        CEditUI* edit = nullptr;
        CLabelUI* label = nullptr;
        auto row = std::make_unique<CLabelAndEditUI>("频道1:", 36, &edit, &label);
        row->SetFixedWidth(c.rowWidth);
        ASSERT_TRUE(root->Add(row.get()));
        (void)row.release();
        pm.AttachRoot(std::move(root));
        // Wider than every case, so the row's own fixed width decides and not the window.
        pm.SetClientSize(200, 40);
        pm.UpdateLayout();
        EXPECT_EQ(label->GetPos().GetWidth(), 36) << c.rowWidth;
        // A field without room may come out with a negative width; the test counts that as 0.
        EXPECT_EQ(std::max(0, edit->GetPos().GetWidth()), c.fieldWidth) << c.rowWidth;
    }
}

TEST(CompositeRows, EnableReachesRowLabelAndField) {
    CEditUI* edit = nullptr;
    CLabelUI* label = nullptr;
    CLabelAndEditUI editRow("固件版本:", 80, &edit, &label);
    CComboBoxUI* combo = nullptr;
    CLabelUI* comboLabel = nullptr;
    CLabelAndComboUI comboRow("协议类型:", 80, &combo, &comboLabel);

    // Disabling is called on the rows alone; the label and the field are asked for their own state
    // to show that it was passed down.
    editRow.SetEnabled(false);
    comboRow.SetEnabled(false);
    EXPECT_FALSE(editRow.IsEnabled());
    EXPECT_FALSE(label->IsEnabled());
    EXPECT_FALSE(edit->IsEnabled());
    EXPECT_FALSE(comboRow.IsEnabled());
    EXPECT_FALSE(comboLabel->IsEnabled());
    EXPECT_FALSE(combo->IsEnabled());

    // The "enabled" attribute goes through the same operation.
    editRow.SetAttribute("enabled", "true");
    comboRow.SetEnabled(true);
    EXPECT_TRUE(label->IsEnabled());
    EXPECT_TRUE(edit->IsEnabled());
    EXPECT_TRUE(comboLabel->IsEnabled());
    EXPECT_TRUE(combo->IsEnabled());
}
