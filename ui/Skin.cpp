#include "ui/Skin.h"

#include <cstdio>

namespace {

// The image string of one part of the scrollbar sprite (resource 159): column c (0..3 for
// normal, hot, pushed, disabled) of the row starting at top.
std::string ScrollImage(int column, int top, bool corner) {
    const int left = column * 18;
    char buf[160];
    std::snprintf(buf, sizeof buf, "res='159' restype='png' source='%d,%d,%d,%d'%s mask='#FFFF00FF'", left, top,
                  left + 16, top + 16, corner ? " corner='2,2,2,2'" : "");
    return buf;
}

// The default attribute list of "VScrollBar": four states of each of its five parts.
std::string ScrollBarDefaults() {
    struct Part {
        const char* pszName;
        int nTop;
        bool bCorner;
    };
    static const Part parts[] = {
        {"button1", 90, false}, {"button2", 108, false}, {"thumb", 126, true}, {"rail", 144, true}, {"bk", 162, true},
    };
    static const char* const states[] = {"normal", "hot", "pushed", "disabled"};
    std::string list;
    for (const Part& part : parts) {
        for (int s = 0; s < 4; ++s) {
            if (!list.empty()) list += ' ';
            list += std::string(part.pszName) + states[s] + "image=\"" + ScrollImage(s, part.nTop, part.bCorner) + "\"";
        }
    }
    return list;
}

// The attribute list goes into an XML attribute: its double quotes must be escaped.
std::string XmlEscape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '"') out += "&quot;";
        else if (ch == '&') out += "&amp;";
        else if (ch == '<') out += "&lt;";
        else out += ch;
    }
    return out;
}

}  // namespace

std::string BuildSkinText(int cx, int cy) {
    std::string skin = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    skin += "<Window size=\"" + std::to_string(cx) + "," + std::to_string(cy) +
            "\" caption=\"0,0,0,36\" roundcorner=\"5,5\" sizebox=\"6,6,6,6\" defaultfontcolor=\"#FF386382\">";
    // The family's own name, as the system's font list spells it: no text of a language, so
    // it is not in the catalogue (the hosts map it to an installed face).
    skin += "<Font name=\"微软雅黑\" size=\"12\" bold=\"false\" default=\"true\" />";
    skin += "<Font name=\"微软雅黑\" size=\"13\" bold=\"true\" />";
    skin += "<Font name=\"微软雅黑\" size=\"11\" bold=\"false\" />";
    skin += "<Default name=\"VScrollBar\" value=\"" + XmlEscape(ScrollBarDefaults()) + "\" />";
    skin += "<VerticalLayout name=\"main\" inset=\"2,2,2,2\" bkcolor=\"#FFD1E8F5\" bkcolor2=\"#FFC6E0F1\" "
            "bordersize=\"2\" bordercolor=\"#FF768D9B\" />";
    skin += "</Window>";
    return skin;
}
