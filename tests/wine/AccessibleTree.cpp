// The main window on the kit's Win32 host read as a screen reader reads it through MSAA, for
// tests/wine/accessibility.sh: AccessibleObjectFromWindow on the window, the children walked
// with AccessibleChildren (role, name, value, states, default action), printed in English;
// Connect and Read by their default action against the simulated radio on the port the
// settings name, the status after the Read; the language switched by the menu's default
// actions and the tree printed again. Exit code 0 when every step could be taken.
#include "kit/win32/Win32Api.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kit/win32/Win32Platform.h"
#include "kit/win32/Win32Text.h"
#include "kit/win32/Win32WindowHost.h"
#include "resources/Resources.h"
#include "ui/DlgMain.h"

namespace {

// Holds one reference of a COM object.
template <class T>
class CComRef {
public:
    CComRef() = default;
    // Takes over the caller's reference without AddRef, so the caller must not release p
    // afterwards.
    explicit CComRef(T* p) : m_p(p) {}
    // A copy would hold the same reference and Release it twice, so a holder can only be moved;
    // the move leaves its source null.
    CComRef(const CComRef&) = delete;
    CComRef& operator=(const CComRef&) = delete;
    CComRef(CComRef&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    ~CComRef() {
        if (m_p) m_p->Release();
    }
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    // For COM calls that return an interface through a pointer argument. Use it on an empty holder
    // only: a pointer already held would be overwritten without its Release.
    T** Out() { return &m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// The child id MSAA methods expect when the question is about the object itself and not one of its
// simple elements.
VARIANT Self() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

// Takes ownership of the BSTR and frees it. Null gives an empty string, and SysFreeString accepts
// null, so callers need not check.
std::string Text(BSTR text) {
    std::string s = text ? Utf8Text(text) : std::string();
    SysFreeString(text);
    return s;
}

std::string Name(IAccessible* acc) {
    BSTR b = nullptr;
    acc->get_accName(Self(), &b);
    return Text(b);
}

long Role(IAccessible* acc) {
    VARIANT role;
    VariantInit(&role);
    acc->get_accRole(Self(), &role);
    // MSAA also allows a role given as a string; that counts as 0 here.
    return role.vt == VT_I4 ? role.lVal : 0;
}

std::string RoleText(IAccessible* acc) {
    wchar_t text[64] = {};
    GetRoleTextW(static_cast<DWORD>(Role(acc)), text, 64);
    return Utf8Text(text);
}

std::string Describe(IAccessible* acc) {
    std::string line = RoleText(acc) + " '" + Name(acc) + "'";
    BSTR value = nullptr;
    // Only S_OK adds the part: a node without a value answers with another code, and the line then
    // has no value at all.
    if (acc->get_accValue(Self(), &value) == S_OK) line += " value='" + Text(value) + "'";
    VARIANT state;
    VariantInit(&state);
    acc->get_accState(Self(), &state);
    static const std::pair<long, const char*> states[] = {
        {STATE_SYSTEM_FOCUSED, "focused"},   {STATE_SYSTEM_FOCUSABLE, "focusable"},
        {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_INVISIBLE, "invisible"},
        {STATE_SYSTEM_EXPANDED, "expanded"}, {STATE_SYSTEM_COLLAPSED, "collapsed"},
        {STATE_SYSTEM_READONLY, "read only"},
    };
    std::string words;
    for (const auto& [bit, word] : states) {
        // The state is a bit mask, so several words can apply: 0x100004 holds focusable (0x100000)
        // and focused (0x4) and gives "[focused focusable]", in the table's order.
        if (!(state.lVal & bit)) continue;
        words += words.empty() ? "" : " ";
        words += word;
    }
    if (!words.empty()) line += " [" + words + "]";
    BSTR action = nullptr;
    if (acc->get_accDefaultAction(Self(), &action) == S_OK) line += " action=" + Text(action);
    return line;
}

std::vector<CComRef<IAccessible>> Children(IAccessible* acc) {
    long count = 0;
    acc->get_accChildCount(&count);
    std::vector<VARIANT> kids(static_cast<size_t>(count));
    long got = 0;
    std::vector<CComRef<IAccessible>> children;
    // AccessibleChildren may succeed with fewer children than asked for, so the loop below runs to
    // got, not to count.
    if (count == 0 || FAILED(AccessibleChildren(acc, 0, count, kids.data(), &got))) return children;
    for (long i = 0; i < got; ++i) {
        VARIANT& v = kids[static_cast<size_t>(i)];
        // Children that are simple elements come as VT_I4 ids without an object of their own; they
        // are left out.
        if (v.vt == VT_DISPATCH && v.pdispVal) {
            CComRef<IAccessible> child;
            v.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(child.Out()));
            if (child) children.push_back(std::move(child));
        }
        // Drops the reference AccessibleChildren handed over. The child kept above has its own
        // from QueryInterface.
        VariantClear(&v);
    }
    return children;
}

// Prints the descendants only, depth first, two spaces per level; the caller prints acc itself.
void Print(IAccessible* acc, int depth) {
    for (const CComRef<IAccessible>& child : Children(acc)) {
        std::printf("%s%s\n", std::string(static_cast<size_t>(depth) * 2, ' ').c_str(), Describe(child.Get()).c_str());
        Print(child.Get(), depth + 1);
    }
}

// The first node of that role whose name begins with name.
CComRef<IAccessible> Find(IAccessible* acc, long role, const std::string& name) {
    for (CComRef<IAccessible>& child : Children(acc)) {
        // rfind from position 0 can match only at the start, so "Read" also finds "Read 12". A
        // node is tested before its own subtree, and that subtree before the next sibling.
        if (Role(child.Get()) == role && Name(child.Get()).rfind(name, 0) == 0) return std::move(child);
        if (CComRef<IAccessible> found = Find(child.Get(), role, name)) return found;
    }
    return {};
}

// Lets the window work for ms milliseconds (a default action runs from the message queue).
void Pump(int ms) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
    // The time is checked only between emptyings of the queue, so a slow handler can make this
    // last longer than ms.
    while (GetTickCount64() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

// True means that the node was found and took the action, not that its effect is complete; ms has
// to be long enough for that.
bool Press(IAccessible* window, long role, const std::string& name, int ms) {
    CComRef<IAccessible> node = Find(window, role, name);
    if (!node || FAILED(node->accDoDefaultAction(Self()))) {
        std::printf("cannot press '%s'\n", name.c_str());
        return false;
    }
    Pump(ms);
    return true;
}

}  // namespace

int main() {
    CWin32Application app;
    RegisterProgramResources();
    auto dlg = std::make_unique<DlgMain>();
    auto* host = dynamic_cast<CWin32WindowHost*>(dlg->GetHost());
    // The accessible object is asked for by window handle, which only the Win32 host has.
    if (!host) return 1;
    Pump(500);
    // A client of MSAA is a COM client.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    CComRef<IAccessible> window;
    // OBJID_CLIENT is a negative LONG, while the parameter is a DWORD, hence the cast.
    const HRESULT hr = AccessibleObjectFromWindow(host->Handle(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(window.Out()));
    if (FAILED(hr) || !window) {
        std::printf("no accessible object for the window: 0x%08lx\n", static_cast<unsigned long>(hr));
        return 1;
    }
    std::printf("== en\n%s\n", Describe(window.Get()).c_str());
    Print(window.Get(), 1);

    // Each Press searches the tree afresh, and a failed Connect skips Read.
    if (!Press(window.Get(), ROLE_SYSTEM_PUSHBUTTON, "Connect", 1500) ||
        !Press(window.Get(), ROLE_SYSTEM_PUSHBUTTON, "Read", 3000))
        return 1;
    std::printf("== after Read\n");
    // The space in "Read " belongs to the prefix looked for. A node that is not found prints
    // nothing and does not change the exit code.
    for (const auto& [role, name] : {std::pair<long, const char*>{ROLE_SYSTEM_STATUSBAR, "Read "},
                                     std::pair<long, const char*>{ROLE_SYSTEM_TEXT, "Channel3"}}) {
        if (CComRef<IAccessible> node = Find(window.Get(), role, name)) std::printf("%s\n", Describe(node.Get()).c_str());
    }
    // The names are still the English ones here; the menu is opened first, then its item is looked
    // up.
    if (!Press(window.Get(), ROLE_SYSTEM_MENUITEM, "Language", 500) ||
        !Press(window.Get(), ROLE_SYSTEM_MENUITEM, "Chinese", 1000))
        return 1;
    // The same accessible object is asked again, without fetching a new one for the window.
    std::printf("== zh\n%s\n", Describe(window.Get()).c_str());
    Print(window.Get(), 1);
    // Puts the output out before the dialog is destroyed.
    std::fflush(stdout);
    dlg.reset();
    return 0;
}
