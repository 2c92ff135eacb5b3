// A one-line edit field.
#pragma once

#include <memory>
#include <string>

#include "UILabel.h"

// While it has the focus the host lays a native editor over it.
class CEditUI : public CLabelUI {
public:
    CEditUI();  // text style UIDT_SINGLELINE | UIDT_VCENTER, text padding (4, 0, 4, 0)
    ~CEditUI() override;  // ends native editing while the edit is still whole
    std::string GetClass() const override;
    void SetAttribute(const std::string& name, const std::string& value) override;
    bool IsFocusable() const override { return true; }

    // Maximum number of characters (UTF-8 code points) the user may type; 0 means no limit.
    // It limits typing only: a text the program sets (read from the radio or a file) is kept
    // whole.
    int GetMaxChar() const { return m_iMaxChar; }
    void SetMaxChar(int n);
    const std::string& GetNormalImage() const { return m_sNormalImage; }
    void SetNormalImage(const std::string& s);
    const std::string& GetDisabledImage() const { return m_sDisabledImage; }
    void SetDisabledImage(const std::string& s);

protected:
    void CopySettingsTo(CControlUI& other) const override;
    std::unique_ptr<CControlUI> CreateSame() const override;
    void PaintStatusImage(IRenderer& r) override;

    int m_iMaxChar = 0;
    std::string m_sNormalImage;
    std::string m_sDisabledImage;
};
