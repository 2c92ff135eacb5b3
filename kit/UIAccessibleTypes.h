// What assistive technology (screen readers, desktop automation) learns of a control: its
// role, name, value, states, place on the screen and default action, and the changes to them.
// The hosts translate these into the system's own terms (AT-SPI through Qt, MSAA on Win32).
#pragma once

#include <string>

#include "UIDefs.h"

class CControlUI;

enum class UIAccRole {
    None,  // not shown to assistive technology; a container's children move up to its parent
    TitleBar,
    MenuBar,
    MenuBarItem,
    Menu,
    MenuItem,
    Separator,
    PushButton,
    ComboBox,
    ListItem,  // an entry of a combo box's list
    EditableText,
    StaticText,
    StatusBar,  // tells how an operation went: readers announce its changes unasked
    Graphic,
    Group,
};

// States, as bit flags.
enum : unsigned {
    UIACC_FOCUSED = 1u << 0,
    UIACC_FOCUSABLE = 1u << 1,
    UIACC_DISABLED = 1u << 2,
    UIACC_INVISIBLE = 1u << 3,
    UIACC_EXPANDABLE = 1u << 4,  // opens a list or a menu
    UIACC_EXPANDED = 1u << 5,    // the list or the menu is open
    UIACC_SELECTED = 1u << 6,    // the list's selected entry
};

struct TAccDescription {
    UIAccRole role = UIAccRole::None;
    std::string sName;
    // The edit's text, the list's selected entry; empty for the others.
    std::string sValue;
    // The tooltip, when it is not the name already.
    std::string sDescription;
    unsigned uStates = 0;
    // Screen coordinates (the window's client origin plus the control's position).
    CDuiRect rcScreen;
    // "press", "open" or empty.
    std::string sDefaultAction;
};

enum class UIAccEventType {
    Focus,         // the control got the keyboard focus
    NameChange,
    ValueChange,
    StateChange,
};

struct TAccEvent {
    UIAccEventType type = UIAccEventType::Focus;
    CControlUI* pControl = nullptr;
    // For StateChange: the UIACC_* bits that changed.
    unsigned uChangedStates = 0;
};

// Names for the host's logs and for tests.
const char* AccRoleName(UIAccRole role);
std::string AccStatesText(unsigned states);
