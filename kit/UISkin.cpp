/*
 * Turns skin text into a tree of controls and hands the window-wide settings to the manager.
 * BuildUISkin reads the attributes of the Window element, then its children in document order:
 * fonts and default lists go to the manager, and the first other element that can be built becomes
 * the root. BuildControl creates each control through CreateUIControl and recurses into its
 * children. Order matters in the text: a Default element affects only controls built after it.
 */
#include "UISkin.h"

#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "UIAttributes.h"
#include "UIContainer.h"
#include "UIControls.h"
#include "UIManager.h"

// Names match exactly, including case. BuildControl passes element names in unchanged, so a class
// missing here makes its element and everything below it disappear from the tree.
std::unique_ptr<CControlUI> CreateUIControl(const std::string& className) {
    if (className == "Control") return std::make_unique<CControlUI>();
    if (className == "Label") return std::make_unique<CLabelUI>();
    if (className == "Button") return std::make_unique<CButtonUI>();
    if (className == "Edit") return std::make_unique<CEditUI>();
    if (className == "Combo") return std::make_unique<CComboBoxUI>();
    if (className == "ListLabelElement") return std::make_unique<CListLabelElementUI>();
    if (className == "Container") return std::make_unique<CContainerUI>();
    if (className == "VerticalLayout") return std::make_unique<CVerticalLayoutUI>();
    if (className == "HorizontalLayout") return std::make_unique<CHorizontalLayoutUI>();
    return nullptr;
}

namespace {

// A missing attribute reads as an empty string and so as false; so do "1" and "True".
bool IsTrue(const pugi::xml_attribute& a) { return std::strcmp(a.value(), "true") == 0; }

// Builds a control and, recursively, its children; unknown child elements are skipped.
std::unique_ptr<CControlUI> BuildControl(const pugi::xml_node& node, CPaintManagerUI& pm) {
    std::unique_ptr<CControlUI> control = CreateUIControl(node.name());
    if (!control) return nullptr;
    // Defaults go in first so that the element's own attributes, set next, override them.
    const std::string defaults = pm.GetDefaultAttributeList(node.name());
    if (!defaults.empty()) control->ApplyAttributeList(defaults);
    for (const pugi::xml_attribute& a : node.attributes()) control->SetAttribute(a.name(), a.value());
    // Null for a control that cannot hold children; its child elements are still built, but then
    // discarded.
    auto* container = dynamic_cast<IContainerUI*>(control.get());
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        std::unique_ptr<CControlUI> c = BuildControl(child, pm);
        // Ownership passes to the container only when Add accepts the child, hence the release
        // after it. Otherwise the unique_ptr deletes the child.
        if (c && container && container->Add(c.get())) (void)c.release();
    }
    return control;
}

}  // namespace

std::unique_ptr<CControlUI> BuildUISkin(const std::string& skinText, CPaintManagerUI& pm) {
    pugi::xml_document doc;
    // Both early returns come before the manager has been changed. A null result at the end, by
    // contrast, leaves the settings, fonts and defaults already applied.
    if (!doc.load_buffer(skinText.data(), skinText.size())) return nullptr;
    pugi::xml_node window = doc.child("Window");
    if (!window) return nullptr;

    for (const pugi::xml_attribute& a : window.attributes()) {
        const std::string name = a.name();
        if (name == "size") {
            CDuiRect r = ParseUIRect(a.value());
            // A pair of numbers is read through the rectangle parser: left carries the width and
            // top the height.
            pm.SetInitSize(r.left, r.top);
        } else if (name == "caption") {
            pm.SetCaptionRect(ParseUIRect(a.value()));
        } else if (name == "roundcorner") {
            CDuiRect r = ParseUIRect(a.value());
            pm.SetRoundCorner(r.left, r.top);
        } else if (name == "sizebox") {
            pm.SetSizeBox(ParseUIRect(a.value()));
        } else if (name == "defaultfontcolor") {
            pm.SetDefaultFontColor(ParseUIColor(a.value()));
        }
    }

    std::unique_ptr<CControlUI> root;
    for (const pugi::xml_node& node : window.children()) {
        if (node.type() != pugi::node_element) continue;
        const std::string name = node.name();
        if (name == "Font") {
            TFontInfo font;
            font.sName = node.attribute("name").value();
            font.nSize = node.attribute("size").as_int(12);
            font.bBold = IsTrue(node.attribute("bold"));
            font.bUnderline = IsTrue(node.attribute("underline"));
            font.bItalic = IsTrue(node.attribute("italic"));
            pm.AddFont(font);
            // Must follow AddFont, since it takes the index of the last font in the list.
            if (IsTrue(node.attribute("default"))) pm.SetDefaultFontIndex(pm.GetFontCount() - 1);
        } else if (name == "Default") {
            pm.AddDefaultAttributeList(node.attribute("name").value(), node.attribute("value").value());
        } else if (!root) {
            // An unknown element leaves root null, so the next one gets its chance. Once there is
            // a root, further control elements are ignored, while Font and Default are still read.
            root = BuildControl(node, pm);
        }
    }
    return root;
}
