// A kit window as Microsoft Active Accessibility (MSAA) sees it, internal to kit/win32. The
// host answers WM_GETOBJECT for the client area with a CWin32Accessible of the window; each
// of its children is another CWin32Accessible, for one of the kit's nodes, with the kit's
// role, name, value, states, location and default action. UI Automation reaches it through
// its MSAA proxy.
#pragma once

#include "kit/win32/Win32Api.h"

#include <map>
#include <memory>

#include "kit/UIManager.h"

class CControlUI;

// What the objects of one window share: the window (null once it is gone, for objects that
// a client still holds) and the numbers that name a node in events (negative child ids).
struct TWin32AccessTarget {
    HWND hWnd = nullptr;
    CPaintManagerUI* pManager = nullptr;
    bool bDialog = false;
    std::map<const CControlUI*, long> ids;
    std::map<long, CControlUI*> controls;

    long IdOf(CControlUI* pControl);
    // The control of an id, while it is a node of the window.
    CControlUI* ControlOf(long id) const;
};

class CWin32Accessible : public IAccessible {
public:
    // pNode null: the window's client area.
    CWin32Accessible(std::shared_ptr<TWin32AccessTarget> target, CControlUI* pNode);
    virtual ~CWin32Accessible() = default;

    // The answer to WM_GETOBJECT for OBJID_CLIENT; the first one starts the tracker.
    static LRESULT Answer(const std::shared_ptr<TWin32AccessTarget>& target, WPARAM w);
    // The kit's event as a WinEvent.
    static void Notify(const std::shared_ptr<TWin32AccessTarget>& target, const TAccEvent& event);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: not offered (clients use the vtable).
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** ppdispParent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* pcountChildren) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT varChild, BSTR* pszValue) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* pszHelp) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR*, VARIANT, long*) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* pszKeyboardShortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvarChild) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* pvarChildren) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                          VARIANT varChild) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    // Carried out after the call returns, as a click would be: the client is not held for
    // the length of a Read.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT varChild) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT varChild, BSTR szValue) override;

private:
    CAccessibilityUI* Model() const;
    // The node a child id names: CHILDID_SELF this object's, 1..n its children, a negative
    // id any node of the window (as in events). False when there is none (E_INVALIDARG).
    bool Resolve(const VARIANT& varChild, CControlUI*& pNode) const;
    // A variant for a node: CHILDID_SELF for this one, an object for another.
    void NodeVariant(CControlUI* pNode, VARIANT* pv) const;

    ULONG m_nRefs = 1;
    std::shared_ptr<TWin32AccessTarget> m_pTarget;
    CControlUI* m_pNode;
};
