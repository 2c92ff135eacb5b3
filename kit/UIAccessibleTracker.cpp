/*
 * Walks the accessible tree, compares every node with the snapshot kept from an earlier walk and
 * sends the differences through the window's host. OnChanged only queues a walk on the UI thread,
 * so many changes in one handler cost one comparison. Flush does the walk. Snapshots are keyed by
 * control pointer, so Forget has to run when a control is destroyed, or a new control at the same
 * address would be compared with the old one's state.
 */
#include "UIAccessibleTracker.h"

#include <vector>

#include "UIAccessibility.h"
#include "UIManager.h"
#include "UIPlatform.h"

CAccessibleTrackerUI::CAccessibleTrackerUI(CAccessibilityUI& model, CPaintManagerUI& pm) : m_model(model), m_pm(pm) {}

void CAccessibleTrackerUI::StartListening() {
    if (m_bListening) return;
    m_bListening = true;
    // The base: what assistive technology reads first is no change.
    m_snapshots.clear();
    // With the focus taken here and the snapshots empty, the Flush below only records and finds
    // nothing to send.
    m_pLastFocus = m_model.FocusNode();
    Flush();
}

void CAccessibleTrackerUI::OnChanged() {
    if (!m_bListening || m_bQueued) return;
    IPlatform* platform = GetUIPlatform();
    if (!platform) return;
    m_bQueued = true;
    std::weak_ptr<bool> alive = m_pAlive;
    platform->RunOnUiThread(
        [this, alive] {
            if (alive.expired()) return;
            // Cleared before Flush, so that a change made while the events go out queues another
            // comparison.
            m_bQueued = false;
            Flush();
        },
        false);
}

void CAccessibleTrackerUI::Flush() {
    if (!m_bListening) return;
    std::vector<CControlUI*> nodes;
    std::vector<CControlUI*> pending = m_model.Children(nullptr);
    // Pre-order, so that the events come in the order a reader walks the tree.
    while (!pending.empty()) {
        CControlUI* p = pending.front();
        pending.erase(pending.begin());
        nodes.push_back(p);
        std::vector<CControlUI*> children = m_model.Children(p);
        // Children go in front of the siblings still waiting: A with children B and C, followed by
        // D, gives A, B, C, D.
        pending.insert(pending.begin(), children.begin(), children.end());
    }
    struct TChange {
        UIAccEventType type;
        CControlUI* pControl;
        unsigned uChanged;
    };
    std::vector<TChange> changes;
    for (CControlUI* p : nodes) {
        const TAccDescription d = m_model.DescribeTracked(p);
        // try_emplace leaves an existing snapshot untouched; a node met for the first time is
        // stored and sends nothing.
        auto [it, added] = m_snapshots.try_emplace(p, TSnapshot{d.sName, d.sValue, d.uStates});
        if (added) continue;
        TSnapshot& s = it->second;
        if (s.sName != d.sName) changes.push_back({UIAccEventType::NameChange, p, 0});
        if (s.sValue != d.sValue) changes.push_back({UIAccEventType::ValueChange, p, 0});
        // The exclusive or keeps just the flipped bits: states 3 before and 2 now give 1,
        // UIACC_FOCUSED.
        if (s.uStates != d.uStates) changes.push_back({UIAccEventType::StateChange, p, s.uStates ^ d.uStates});
        s = {d.sName, d.sValue, d.uStates};
    }
    CControlUI* focus = m_model.FocusNode();
    if (focus != m_pLastFocus) {
        m_pLastFocus = focus;
        if (focus) changes.push_back({UIAccEventType::Focus, focus, 0});
    }
    // Sent after the snapshots and the focus are up to date, so a Flush reached from a handler
    // does not find the same changes again.
    for (const TChange& c : changes) Send(c.type, c.pControl, c.uChanged);
}

void CAccessibleTrackerUI::Forget(const CControlUI* pControl) {
    m_snapshots.erase(pControl);
    if (m_pLastFocus == pControl) m_pLastFocus = nullptr;
}

void CAccessibleTrackerUI::Send(UIAccEventType type, CControlUI* pControl, unsigned changed) {
    IWindowHost* host = m_pm.GetHost();
    if (!host) return;
    TAccEvent event;
    event.type = type;
    event.pControl = pControl;
    event.uChangedStates = changed;
    host->NotifyAccessibility(event);
}
