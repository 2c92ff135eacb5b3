// The About dialog: product line, copyright, the maker's web page and mail address, OK.
#pragma once

#include <memory>
#include <string>

#include "kit/UIControls.h"
#include "kit/WindowImplBase.h"
#include "language/Language.h"

class DlgAbout : public WindowImplBase {
public:
    static constexpr int kWidth = 275;
    static constexpr int kHeight = 184;

    // Creates the dialog over its owner, shows it and runs it modally: returns once it has
    // been closed.
    DlgAbout(WindowImplBase* owner, Language language);
    ~DlgAbout() override;

    std::string GetSkinText() const override;
    void InitWindow() override;
    void OnNotify(TNotifyUI& msg) override;
    void OnCloseRequest(int code) override;
    // Alt+F4 closes only the dialog, as its other ways of closing do.
    void OnSystemClose() override;

    std::unique_ptr<CHorizontalLayoutUI> BuildTitleBar();
    std::unique_ptr<CHorizontalLayoutUI> BuildContent();

    CButtonUI* GetCloseButton() const { return m_pCloseButton; }
    CButtonUI* GetOkButton() const { return m_pOkButton; }
    CButtonUI* GetWebLink() const { return m_pWebLink; }
    CButtonUI* GetMailLink() const { return m_pMailLink; }

    // The dialog being shown, or null: only one can be open, since its owner is disabled
    // meanwhile. Lets code that runs inside the modal loop reach it.
    static DlgAbout* GetOpenDialog();

    // The addresses are no texts of a language; the lines the dialog shows are in the
    // window's catalogue.
    static const char* const kWebAddress;
    static const char* const kMailAddress;

private:
    const Language m_language;
    CButtonUI* m_pCloseButton = nullptr;
    CButtonUI* m_pOkButton = nullptr;
    CButtonUI* m_pWebLink = nullptr;
    CButtonUI* m_pMailLink = nullptr;
};
