// The change events of a window's assistive-technology view. The tracker keeps what it last
// reported of every node (name, value, states) and, once the changes of a handler have
// settled, compares and sends focus, name, value and state events through the window's host.
// Comparing settled state, instead of hooking every setter, sends one event for a language
// switch's many texts of one control and never describes a tree halfway through a change.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "UIAccessibleTypes.h"

class CAccessibilityUI;
class CControlUI;
class CPaintManagerUI;

class CAccessibleTrackerUI {
public:
    CAccessibleTrackerUI(CAccessibilityUI& model, CPaintManagerUI& pm);

    // Nothing is compared or sent until the host starts listening (assistive technology
    // asked for the tree); the state at that moment is the base, sent as no event.
    void StartListening();
    bool IsListening() const { return m_bListening; }

    // Something in the window changed: a comparison is queued on the UI thread (once until it
    // has run). Without a platform nothing is queued; Flush compares then.
    void OnChanged();
    // Compares now and sends the events, in tree order, the focus event last.
    void Flush();
    void Forget(const CControlUI* pControl);

private:
    struct TSnapshot {
        std::string sName;
        std::string sValue;
        unsigned uStates = 0;
    };
    void Send(UIAccEventType type, CControlUI* pControl, unsigned changed = 0);

    CAccessibilityUI& m_model;
    CPaintManagerUI& m_pm;
    bool m_bListening = false;
    bool m_bQueued = false;
    std::map<const CControlUI*, TSnapshot> m_snapshots;
    const CControlUI* m_pLastFocus = nullptr;
    // Lets a queued comparison find out that the tracker is gone.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
