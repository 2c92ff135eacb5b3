// The Qt platform object (internal to kit/qt and its tests).
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "kit/UIDesktopBase.h"
#include "kit/UIPlatformBase.h"

class QEventLoop;
class QTranslator;
class CQtPlatform;

class CQtDesktop : public CUIDesktopBase {
public:
    explicit CQtDesktop(CQtPlatform& platform);
    ~CQtDesktop() override;

    // The question of the save dialog before a new file is created, in the dialogs' language.
    QString CreatePrompt() const;
    // Installs Qt's own translation of the language set (none for English) unless it is in
    // already: before anything of Qt's with words of its own shows (a dialog, the line edit's
    // menu), so that a start that shows none loads none.
    void LoadQtTranslation();

protected:
    int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    bool ShowFileDialog(WindowImplBase* owner, bool save, const std::string& title, const TFileFilter& filter,
                        const std::string& startFolder, std::string& path) override;
    bool OpenUrlNow(const std::string& url) override;
    // Takes the locale for the next LoadQtTranslation; one installed for another goes.
    void ApplyDialogLanguage(const std::string& locale) override;

private:
    std::unique_ptr<QTranslator> m_pTranslator;
    std::string m_sLocale = "en";
    std::string m_sTranslatorLocale;  // the locale m_pTranslator is for
};

class CQtPlatform : public CUIPlatformBase {
public:
    CQtPlatform();
    ~CQtPlatform() override;

    std::unique_ptr<IWindowHost> CreateHost(WindowImplBase* window, WindowImplBase* owner) override;
    int MessageLoop() override;
    void ModalLoop(const std::function<bool()>& done) override;
    std::shared_ptr<IUIImage> DecodeImage(const unsigned char* data, size_t size, UIColor mask) override;
    IDesktopServices& Desktop() override { return m_desktop; }
    CQtDesktop& QtDesktop() { return m_desktop; }

    // Lets the loops look at their end conditions again (a window went away).
    void WakeLoops();

protected:
    void WakeForCalls() override;
    void EndLoops() override;

private:
    struct TLoop {
        QEventLoop* pLoop = nullptr;
        const std::function<bool()>* pDone = nullptr;  // null for the message loop
    };

    void CheckLoops();

    CQtDesktop m_desktop{*this};
    std::unique_ptr<QObject> m_pInvoker;  // lives in the UI thread; queued wake-ups target it
    std::vector<TLoop> m_loops;  // UI thread only
};
