// Containers and the box layouts.
#pragma once

#include <memory>
#include <vector>

#include "UIControl.h"

// The container interface. A control added successfully belongs to the container, which
// destroys it when it is removed or when the container is destroyed.
class IContainerUI {
public:
    virtual ~IContainerUI() = default;
    // False for a null control or one that already has a parent; ownership is taken only on
    // success.
    virtual bool Add(CControlUI* pControl) = 0;
    virtual bool AddAt(CControlUI* pControl, int iIndex) = 0;
    // Removes and destroys the control; false when it is not a child.
    virtual bool Remove(CControlUI* pControl) = 0;
    virtual void RemoveAll() = 0;
    virtual int GetCount() const = 0;
    virtual CControlUI* GetItemAt(int iIndex) const = 0;
    virtual int GetItemIndex(CControlUI* pControl) const = 0;
};

// A control with children. The plain container places every child over its whole inner
// rectangle (inside the inset); the box layouts below stack them.
class CContainerUI : public CControlUI, public IContainerUI {
public:
    CContainerUI();
    ~CContainerUI() override;

    std::string GetClass() const override;
    void SetAttribute(const std::string& name, const std::string& value) override;

    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl) override;
    void RemoveAll() override;
    int GetCount() const override;
    CControlUI* GetItemAt(int iIndex) const override;
    int GetItemIndex(CControlUI* pControl) const override;

    const CDuiRect& GetInset() const { return m_rcInset; }
    void SetInset(const CDuiRect& rc);
    int GetChildPadding() const { return m_iChildPadding; }
    void SetChildPadding(int n);

    void SetPos(const CDuiRect& rc) override;
    CControlUI* FindControl(CDuiPoint pt) override;
    void SetManager(CPaintManagerUI* manager, CContainerUI* parent) override;
    void DoPaint(IRenderer& r, const CDuiRect& clip) override;

    // Children in order (for the kit's own walks: focus order, painting, tests).
    const std::vector<std::unique_ptr<CControlUI>>& GetItems() const { return m_items; }

protected:
    void CopySettingsTo(CControlUI& other) const override;
    std::unique_ptr<CControlUI> CreateSame() const override;
    // Floating children are placed at their own rectangles; called by SetPos.
    void PlaceFloats(const CDuiRect& rcInner);

    std::vector<std::unique_ptr<CControlUI>> m_items;
    CDuiRect m_rcInset;
    int m_iChildPadding = 0;
};

// One stacking algorithm for both axes: fixed sizes first (plus the children's outer
// margins and the child padding between them), the room left shared equally among the
// children without a fixed size along the axis; across the axis a child takes the full
// inner size unless it has a fixed one, and then sits at the start (left or top). Children
// that do not fit are placed anyway and clipped by the parent when painted. The pixels that
// an equal share leaves over go one each to the first flexible children, so the shares
// differ by at most one pixel and together fill the room exactly.
class CBoxLayoutUI : public CContainerUI {
public:
    explicit CBoxLayoutUI(bool bVertical) : m_bVertical(bVertical) {}
    void SetPos(const CDuiRect& rc) override;

protected:
    bool m_bVertical;
};

class CVerticalLayoutUI : public CBoxLayoutUI {
public:
    CVerticalLayoutUI() : CBoxLayoutUI(true) {}
    std::string GetClass() const override;

protected:
    std::unique_ptr<CControlUI> CreateSame() const override;
};

class CHorizontalLayoutUI : public CBoxLayoutUI {
public:
    CHorizontalLayoutUI() : CBoxLayoutUI(false) {}
    std::string GetClass() const override;

protected:
    std::unique_ptr<CControlUI> CreateSame() const override;
};
