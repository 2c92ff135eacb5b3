/*
 * Presents the controls of a kit window to Windows accessibility clients as a tree of IAccessible
 * objects. Answer hands out the root object, and clients move on from there by child, parent,
 * focus or hit test, receiving further objects for the nodes they reach. The methods that take a
 * child variant turn it into a control through Resolve and then ask the window's accessibility
 * model about it. All objects of a window share one target holding the manager, the window handle
 * and the ids that Notify sends with events. Objects can outlive the window, so a null manager in
 * the target makes calls on the tree fail or come back empty.
 */
#include "kit/win32/Win32Accessible.h"

#include "kit/UIAccessibility.h"
#include "kit/UIControl.h"
#include "kit/win32/Win32Text.h"

#include <cwctype>

namespace {

// A role without an MSAA counterpart falls through to the client role, so a client still gets a
// valid role.
long MsaaRole(UIAccRole role) {
    switch (role) {
    case UIAccRole::TitleBar: return ROLE_SYSTEM_TITLEBAR;
    case UIAccRole::MenuBar: return ROLE_SYSTEM_MENUBAR;
    case UIAccRole::MenuBarItem:
    case UIAccRole::MenuItem: return ROLE_SYSTEM_MENUITEM;
    case UIAccRole::Menu: return ROLE_SYSTEM_MENUPOPUP;
    case UIAccRole::Separator: return ROLE_SYSTEM_SEPARATOR;
    case UIAccRole::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case UIAccRole::ComboBox: return ROLE_SYSTEM_COMBOBOX;
    case UIAccRole::ListItem: return ROLE_SYSTEM_LISTITEM;
    case UIAccRole::EditableText: return ROLE_SYSTEM_TEXT;
    case UIAccRole::StaticText: return ROLE_SYSTEM_STATICTEXT;
    case UIAccRole::StatusBar: return ROLE_SYSTEM_STATUSBAR;
    case UIAccRole::Graphic: return ROLE_SYSTEM_GRAPHIC;
    case UIAccRole::Group: return ROLE_SYSTEM_GROUPING;
    case UIAccRole::None: break;
    }
    return ROLE_SYSTEM_CLIENT;
}

// The states add up: a closed combo that can expand reports HASPOPUP and COLLAPSED, an open one
// HASPOPUP and EXPANDED. COLLAPSED needs the expandable bit, so plain controls report neither.
long MsaaStates(const TAccDescription& d) {
    long s = 0;
    if (d.uStates & UIACC_FOCUSED) s |= STATE_SYSTEM_FOCUSED;
    if (d.uStates & UIACC_FOCUSABLE) s |= STATE_SYSTEM_FOCUSABLE;
    if (d.uStates & UIACC_DISABLED) s |= STATE_SYSTEM_UNAVAILABLE;
    if (d.uStates & UIACC_INVISIBLE) s |= STATE_SYSTEM_INVISIBLE;
    if (d.uStates & UIACC_EXPANDABLE) s |= STATE_SYSTEM_HASPOPUP;
    if (d.uStates & UIACC_EXPANDED) s |= STATE_SYSTEM_EXPANDED;
    else if (d.uStates & UIACC_EXPANDABLE) s |= STATE_SYSTEM_COLLAPSED;
    // A disabled edit is reported as read-only on top of unavailable.
    if (d.role == UIAccRole::EditableText && (d.uStates & UIACC_DISABLED)) s |= STATE_SYSTEM_READONLY;
    if (d.role == UIAccRole::ListItem) s |= STATE_SYSTEM_SELECTABLE;
    if (d.uStates & UIACC_SELECTED) s |= STATE_SYSTEM_SELECTED;
    return s;
}

// The action's name as Windows' own controls give it ("Press", "Open").
std::wstring ActionName(const std::string& action) {
    std::wstring name = WideText(action);
    if (!name.empty()) name[0] = static_cast<wchar_t>(towupper(name[0]));
    return name;
}

// Follows the COM rule for strings: the caller owns the BSTR and frees it. Empty text gives a null
// string and S_FALSE, which tells clients that the property has no value.
HRESULT ReturnText(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = SysAllocString(text.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// Gives a control a lasting negative id: the first one gets -1, the second -2. Negative numbers
// keep these ids apart from CHILDID_SELF (0) and from the one-based child positions, so Resolve
// can tell the three apart by sign. Both maps must be filled together, since the next id comes
// from the size of one and ControlOf reads the other.
long TWin32AccessTarget::IdOf(CControlUI* pControl) {
    auto it = ids.find(pControl);
    if (it != ids.end()) return it->second;
    const long id = -static_cast<long>(ids.size() + 1);
    ids[pControl] = id;
    controls[id] = pControl;
    return id;
}

// An id may outlast its control, so the stored pointer is only compared by the model's IsNode
// before it is handed back; a control that has left the tree gives null.
CControlUI* TWin32AccessTarget::ControlOf(long id) const {
    auto it = controls.find(id);
    if (it == controls.end() || !pManager || !pManager->GetAccessibility().IsNode(it->second)) return nullptr;
    return it->second;
}

// A null node stands for the window itself, the root of the tree.
CWin32Accessible::CWin32Accessible(std::shared_ptr<TWin32AccessTarget> target, CControlUI* pNode)
    : m_pTarget(std::move(target)), m_pNode(pNode) {}

// The window procedure's reply to a request for the object; 0 means there is none to give.
LRESULT CWin32Accessible::Answer(const std::shared_ptr<TWin32AccessTarget>& target, WPARAM w) {
    if (!target->pManager) return 0;
    // (__uuidof, not IID_IAccessible: the static mingw import library gives the latter as a
    // code thunk.) The object is handed over through COM, which the UI thread may not have started yet.
    static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)com;
    // Someone reads the tree now: from here on its changes are sent.
    target->pManager->GetAccessibility().Tracker().StartListening();
    auto* root = new CWin32Accessible(target, nullptr);
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), w, root);
    // Drops the creator's reference. LresultFromObject holds its own for the client, so without
    // this the object would never be freed.
    root->Release();
    return result;
}

// Announces a change under the client object with the control's negative id. A client that follows
// the event up passes that id back as a child variant, and Resolve finds the control whatever its
// depth in the tree.
void CWin32Accessible::Notify(const std::shared_ptr<TWin32AccessTarget>& target, const TAccEvent& event) {
    if (!target || !target->hWnd || !event.pControl) return;
    DWORD kind = EVENT_OBJECT_FOCUS;
    switch (event.type) {
    case UIAccEventType::Focus: kind = EVENT_OBJECT_FOCUS; break;
    case UIAccEventType::NameChange: kind = EVENT_OBJECT_NAMECHANGE; break;
    case UIAccEventType::ValueChange: kind = EVENT_OBJECT_VALUECHANGE; break;
    case UIAccEventType::StateChange: kind = EVENT_OBJECT_STATECHANGE; break;
    }
    NotifyWinEvent(kind, target->hWnd, OBJID_CLIENT, target->IdOf(event.pControl));
}

CAccessibilityUI* CWin32Accessible::Model() const {
    return m_pTarget->pManager ? &m_pTarget->pManager->GetAccessibility() : nullptr;
}

// Turns a child variant into a control. True with a null node means the window itself, so callers
// must handle that case apart. True also means that Model() was not null, which callers rely on
// when they use it unchecked.
bool CWin32Accessible::Resolve(const VARIANT& varChild, CControlUI*& pNode) const {
    CAccessibilityUI* model = Model();
    if (!model) return false;
    // The control behind this object may have gone; nothing may be asked of it before this test.
    if (m_pNode && !model->IsNode(m_pNode)) return false;
    if (varChild.vt == VT_EMPTY || (varChild.vt == VT_I4 && varChild.lVal == CHILDID_SELF)) {
        pNode = m_pNode;
        return true;
    }
    if (varChild.vt != VT_I4) return false;
    // An id from IdOf is looked up in the whole window, not only among this node's children.
    if (varChild.lVal < 0) {
        pNode = m_pTarget->ControlOf(varChild.lVal);
        return pNode != nullptr;
    }
    // Positive values are one-based positions: with three children, 3 gives children[2] and 4 is
    // refused.
    const std::vector<CControlUI*> children = model->Children(m_pNode);
    if (varChild.lVal > static_cast<long>(children.size())) return false;
    pNode = children[static_cast<size_t>(varChild.lVal - 1)];
    return true;
}

// MSAA wants the object itself named as CHILDID_SELF and any other node as an object of its own.
// The new object's first reference passes to the caller through the variant.
void CWin32Accessible::NodeVariant(CControlUI* pNode, VARIANT* pv) const {
    if (pNode == m_pNode) {
        pv->vt = VT_I4;
        pv->lVal = CHILDID_SELF;
        return;
    }
    pv->vt = VT_DISPATCH;
    pv->pdispVal = new CWin32Accessible(m_pTarget, pNode);
}

HRESULT CWin32Accessible::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    // One pointer serves all three interfaces, because IAccessible derives from IDispatch and that
    // from IUnknown.
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
        *ppv = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CWin32Accessible::AddRef() { return ++m_nRefs; }

ULONG CWin32Accessible::Release() {
    // The count is kept in a local, as the member is gone after the delete.
    const ULONG refs = --m_nRefs;
    if (refs == 0) delete this;
    return refs;
}

HRESULT CWin32Accessible::GetTypeInfoCount(UINT* pctinfo) {
    if (!pctinfo) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT CWin32Accessible::get_accParent(IDispatch** ppdispParent) {
    if (!ppdispParent) return E_POINTER;
    *ppdispParent = nullptr;
    CAccessibilityUI* model = Model();
    if (!model || !m_pTarget->hWnd) return E_FAIL;
    if (!m_pNode) {
        // The client area's parent is the window, which the system describes.
        return CreateStdAccessibleObject(m_pTarget->hWnd, OBJID_WINDOW, __uuidof(IDispatch),
                                         reinterpret_cast<void**>(ppdispParent));
    }
    // Parent may only be asked about a live node. A null parent gives the object of the window
    // itself.
    if (!model->IsNode(m_pNode)) return E_FAIL;
    *ppdispParent = new CWin32Accessible(m_pTarget, model->Parent(m_pNode));
    return S_OK;
}

// A vanished window or control counts as having no children rather than as an error.
HRESULT CWin32Accessible::get_accChildCount(long* pcountChildren) {
    if (!pcountChildren) return E_POINTER;
    CAccessibilityUI* model = Model();
    *pcountChildren = model && (!m_pNode || model->IsNode(m_pNode)) ? static_cast<long>(model->Children(m_pNode).size()) : 0;
    return S_OK;
}

HRESULT CWin32Accessible::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
    if (!ppdispChild) return E_POINTER;
    *ppdispChild = nullptr;
    CControlUI* node = nullptr;
    if (!Resolve(varChild, node)) return E_INVALIDARG;
    *ppdispChild = new CWin32Accessible(m_pTarget, node);
    return S_OK;
}

HRESULT CWin32Accessible::get_accName(VARIANT varChild, BSTR* pszName) {
    CControlUI* node = nullptr;
    if (!Resolve(varChild, node)) return E_INVALIDARG;
    // The window has no description in the model; its name is its title, cut to 255 characters by
    // the buffer.
    if (!node) {
        wchar_t title[256] = {};
        GetWindowTextW(m_pTarget->hWnd, title, 256);
        return ReturnText(title, pszName);
    }
    return ReturnText(WideText(Model()->Describe(node).sName), pszName);
}

HRESULT CWin32Accessible::get_accValue(VARIANT varChild, BSTR* pszValue) {
    CControlUI* node = nullptr;
    if (!Resolve(varChild, node)) return E_INVALIDARG;
    return ReturnText(node ? WideText(Model()->Describe(node).sValue) : std::wstring(), pszValue);
}

HRESULT CWin32Accessible::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
    CControlUI* node = nullptr;
    if (!Resolve(varChild, node)) return E_INVALIDARG;
    return ReturnText(node ? WideText(Model()->Describe(node).sDescription) : std::wstring(), pszDescription);
}

HRESULT CWin32Accessible::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (!pvarRole) return E_POINTER;
    CControlUI* node = nullptr;
    if (!Resolve(varChild, node)) return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    // The window's own role depends on whether it is a dialog.
    if (!node) pvarRole->lVal = m_pTarget->bDialog ? ROLE_SYSTEM_DIALOG : ROLE_SYSTEM_CLIENT;
    else pvarRole->lVal = MsaaRole(Model()->RoleOf(node));
    return S_OK;
}

HRESULT CWin32Accessible::get_accState(VARIANT varChild, VARIANT* pvarState) {
    if (!pvarState) return E_POINTER;
    CControlUI* node = nullptr;
    if (!Resolve(varChild, node)) return E_INVALIDARG;
    pvarState->vt = VT_I4;
    if (!node) {
        pvarState->lVal = STATE_SYSTEM_FOCUSABLE | (GetFocus() == m_pTarget->hWnd ? STATE_SYSTEM_FOCUSED : 0);
        return S_OK;
    }
    pvarState->lVal = MsaaStates(Model()->Describe(node));
    return S_OK;
}

HRESULT CWin32Accessible::get_accHelp(VARIANT, BSTR* pszHelp) { return ReturnText({}, pszHelp); }

HRESULT CWin32Accessible::get_accKeyboardShortcut(VARIANT, BSTR* pszKeyboardShortcut) {
    return ReturnText({}, pszKeyboardShortcut);
}

HRESULT CWin32Accessible::get_accFocus(VARIANT* pvarChild) {
    if (!pvarChild) return E_POINTER;
    pvarChild->vt = VT_EMPTY;
    CAccessibilityUI* model = Model();
    if (!model) return E_FAIL;
    CControlUI* focus = model->FocusNode();
    if (!focus) return S_FALSE;
    NodeVariant(focus, pvarChild);
    return S_OK;
}

// No selection is reported here; a selected item shows it in its own state instead.
HRESULT CWin32Accessible::get_accSelection(VARIANT* pvarChildren) {
    if (!pvarChildren) return E_POINTER;
    pvarChildren->vt = VT_EMPTY;
    return S_FALSE;
}

HRESULT CWin32Accessible::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
    CControlUI* node = nullptr;
    if (!Resolve(varChild, node)) return E_INVALIDARG;
    return ReturnText(node ? ActionName(Model()->Describe(node).sDefaultAction) : std::wstring(), pszDefaultAction);
}

HRESULT CWin32Accessible::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) {
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight) return E_POINTER;
    CControlUI* node = nullptr;
    if (!Resolve(varChild, node)) return E_INVALIDARG;
    CDuiRect rc;
    if (node) {
        rc = Model()->Describe(node).rcScreen;
    } else {
        RECT client;
        GetClientRect(m_pTarget->hWnd, &client);
        POINT origin{0, 0};
        ClientToScreen(m_pTarget->hWnd, &origin);
        // GetClientRect starts at 0,0, so right and bottom are the size. An origin of 100,50 with
        // a client area of 300 by 200 gives 100,50,400,250, and the subtraction below returns 300
        // by 200.
        rc = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    }
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.right - rc.left;
    *pcyHeight = rc.bottom - rc.top;
    return S_OK;
}

HRESULT CWin32Accessible::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    if (!pvarChild) return E_POINTER;
    pvarChild->vt = VT_EMPTY;
    CAccessibilityUI* model = Model();
    if (!model) return E_FAIL;
    // The deepest visible node under the point, from this one down.
    CControlUI* hit = m_pNode;
    // Each pass goes down one level, to the first visible child that holds the point, and the loop
    // ends when no child does. Right and bottom edges are outside: a child from 10 to 20 is hit at
    // 19 but not at 20, so neighbours never share a point.
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (CControlUI* child : model->Children(hit)) {
            const TAccDescription d = model->Describe(child);
            if ((d.uStates & UIACC_INVISIBLE) || xLeft < d.rcScreen.left || xLeft >= d.rcScreen.right ||
                yTop < d.rcScreen.top || yTop >= d.rcScreen.bottom)
                continue;
            hit = child;
            deeper = true;
            break;
        }
    }
    NodeVariant(hit, pvarChild);
    return S_OK;
}

// S_OK says only that the action was handed to the UI thread, not how it ended.
HRESULT CWin32Accessible::accDoDefaultAction(VARIANT varChild) {
    CControlUI* node = nullptr;
    if (!Resolve(varChild, node) || !node) return E_INVALIDARG;
    if (Model()->Describe(node).sDefaultAction.empty()) return DISP_E_MEMBERNOTFOUND;
    IPlatform* platform = GetUIPlatform();
    if (!platform) return E_FAIL;
    // The lambda holds the target and not this object, which the client may release before the
    // action runs.
    std::shared_ptr<TWin32AccessTarget> target = m_pTarget;
    platform->RunOnUiThread(
        [target, node] {
            // The window or the control may have gone meanwhile: the model tells first.
            if (target->pManager) target->pManager->GetAccessibility().DoDefaultAction(node);
        },
        false);
    return S_OK;
}

// A null string is taken as empty text. The window itself has no value to set, and a refusal by
// the model becomes E_FAIL.
HRESULT CWin32Accessible::put_accValue(VARIANT varChild, BSTR szValue) {
    CControlUI* node = nullptr;
    if (!Resolve(varChild, node) || !node) return E_INVALIDARG;
    return Model()->SetValue(node, Utf8Text(szValue ? szValue : L"")) ? S_OK : E_FAIL;
}
