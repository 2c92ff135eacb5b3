// The main window's controls, as the view builds them: plain pointers, non-owning (the controls
// belong to the window's control tree, or to the view for the rows that are never shown). The
// window's parts act on them through this record.
#pragma once

#include <array>

#include "kit/UIControls.h"

// Forward declarations are enough for the pointers below; code that calls members of these classes
// must include their headers, as the text code does for GroupBoxUI.h.
class CGroupBoxUI;
class CLabelAndEditUI;

// Sizes the three channel arrays and bounds the caption loop, which numbers from 0: "Channel0:" to
// "Channel9:".
constexpr int kChannelSlots = 10;

// Every pointer starts null, and CMainSettings::Save relies on that to recognise a window that was
// never built. CMainMenus keeps a reference to this record, so the record must outlive it.
struct CMainControls {
    CLabelUI* pTitleLabel = nullptr;
    CButtonUI* pFileHeader = nullptr;
    CButtonUI* pLanguageHeader = nullptr;
    CButtonUI* pHelpHeader = nullptr;
    CVerticalLayoutUI* pFileDropDown = nullptr;
    CVerticalLayoutUI* pLanguageDropDown = nullptr;
    CVerticalLayoutUI* pHelpDropDown = nullptr;
    CButtonUI* pAboutItem = nullptr;
    // Its caption names the other language: "Chinese" while the window is in English.
    CButtonUI* pLanguageItem = nullptr;
    CButtonUI* pConnectItem = nullptr;
    CButtonUI* pReadItem = nullptr;
    CButtonUI* pWriteItem = nullptr;
    CButtonUI* pDisconnectItem = nullptr;
    CButtonUI* pUpgradeItem = nullptr;
    CButtonUI* pImportItem = nullptr;
    CButtonUI* pExportItem = nullptr;
    CButtonUI* pExitItem = nullptr;
    // Label widths are set in runs that follow the order of the text table, not the order of these
    // members.
    CLabelUI* pProtocolLabel = nullptr;
    CLabelUI* pCurrentChannelLabel = nullptr;
    CLabelUI* pPortBaudLabel = nullptr;
    CLabelUI* pLinkBaudLabel = nullptr;
    CLabelUI* pHighPowerLabel = nullptr;
    CLabelUI* pLowPowerLabel = nullptr;
    CLabelUI* pSnLabel = nullptr;
    CLabelUI* pHardwareLabel = nullptr;
    CLabelUI* pSubFirmwareLabel = nullptr;
    CLabelUI* pFirmwareLabel = nullptr;
    CLabelUI* pPortLabel = nullptr;
    CLabelUI* pRateLabel = nullptr;
    CGroupBoxUI* pFrequencyGroup = nullptr;
    CGroupBoxUI* pPortGroup = nullptr;
    std::array<CLabelAndEditUI*, kChannelSlots> pChannelRows{};
    CButtonUI* pCloseButton = nullptr;
    // Takes the focus from a menu header when the window loses it.
    CButtonUI* pMinimizeButton = nullptr;
    std::array<CEditUI*, kChannelSlots> pChannelEdits{};
    std::array<CLabelUI*, kChannelSlots> pChannelLabels{};
    CButtonUI* pDefaultButton = nullptr;
    CComboBoxUI* pProtocolList = nullptr;
    // A language change renames its entries in place, which keeps the selection.
    CComboBoxUI* pCurrentChannelList = nullptr;
    CComboBoxUI* pPortBaudList = nullptr;
    CComboBoxUI* pLinkBaudList = nullptr;
    CComboBoxUI* pLowPowerList = nullptr;
    CComboBoxUI* pHighPowerList = nullptr;
    CEditUI* pFirmwareEdit = nullptr;
    CEditUI* pHardwareEdit = nullptr;
    CEditUI* pSnEdit = nullptr;
    CEditUI* pSubFirmwareEdit = nullptr;
    // Saved both by index and by text, since the index of a port can change.
    CComboBoxUI* pPortList = nullptr;
    CComboBoxUI* pRateList = nullptr;
    CButtonUI* pConnectButton = nullptr;
    CButtonUI* pReadButton = nullptr;
    CButtonUI* pWriteButton = nullptr;
    CButtonUI* pDisconnectButton = nullptr;
    CButtonUI* pImportButton = nullptr;
    CButtonUI* pExportButton = nullptr;
    CLabelUI* pStatusLabel = nullptr;
    CLabelAndEditUI* pFirmwareRow = nullptr;
    // This row and pSnRow are disabled after every write attempt, even a refused one.
    CLabelAndEditUI* pHardwareRow = nullptr;
    CLabelAndEditUI* pSnRow = nullptr;
    CLabelAndEditUI* pSubFirmwareRow = nullptr;
    // Button and label share one column width: 32 + 58 = 90 in Chinese, 47 + 65 = 112 in English,
    // for the hardware pair too.
    CButtonUI* pSnUnlockButton = nullptr;
    CButtonUI* pHardwareUnlockButton = nullptr;
};
