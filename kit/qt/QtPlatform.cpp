#include "kit/qt/QtPlatform.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "kit/WindowImplBase.h"
#include "kit/qt/QtAccessibleWindow.h"
#include "kit/qt/QtPlatformImpl.h"
#include "kit/qt/QtRenderer.h"
#include "kit/qt/QtWindowHost.h"
#include "kit/qt/QtWindowManager.h"

namespace {

// Exit code of our own loop ends; any other code came from QCoreApplication::exit.
constexpr int kOwnExit = INT_MIN + 7;

// The window a dialog of the desktop services belongs to: the given owner's, else the active
// kit window, else the kit window shown last; null when none is shown.
QWidget* DialogOwner(WindowImplBase* owner) {
    if (QWidget* w = HostWidgetOf(owner)) return w;
    QWidget* active = QApplication::activeWindow();
    if (active && dynamic_cast<CQtHostWidget*>(active)) return active;
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<CQtHostWidget*>(w) && w->isVisible()) shown = w;
    return shown;
}

// Makes a dialog of the desktop services the transient of its owner's window, so that window
// managers keep it above the program's window; not the owner's child widget, since a disabled
// owner (under a modal kit dialog) would disable it too.
void SetDialogOwner(QWidget& dialog, QWidget* owner) {
    if (!owner) return;
    owner->winId();
    dialog.winId();
    if (QWindow* w = dialog.windowHandle()) w->setTransientParent(owner->windowHandle());
}

// The save dialog saves under the name that the caller's rule gives the typed one and asks
// about that file, before it overwrites it (No by default) and before it creates it (Yes by
// default, as Windows does). The typed name stays in the field when the user says No.
class CQtFileDialog : public QFileDialog {
public:
    CQtFileDialog(QWidget* parent, bool save, const CQtDesktop& desktop,
                  std::function<std::string(const std::string&)> saveName)
        : QFileDialog(parent), m_bSave(save), m_desktop(desktop), m_fnSaveName(std::move(saveName)) {}

    // The file chosen: in save mode the name asked about, otherwise Qt's selection.
    QString ChosenFile() const {
        if (!m_sChosen.isEmpty()) return m_sChosen;
        const QStringList files = selectedFiles();
        return files.isEmpty() ? QString() : files.front();
    }

protected:
    void accept() override {
        const QStringList files = selectedFiles();
        // Qt's own accept opens a typed folder and takes an open dialog's choice.
        if (!m_bSave || files.size() != 1 || files.front().isEmpty() || QFileInfo(files.front()).isDir()) {
            QFileDialog::accept();
            return;
        }
        QString file = files.front();
        if (m_fnSaveName) file = ToQString(m_fnSaveName(ToStdString(file)));
        const QFileInfo info(file);
        if (info.isDir()) return;
        if (info.exists()) {
            // Qt's own question, in Qt's words (and its translation).
            const QString question =
                QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?").arg(info.fileName());
            if (!Ask(QMessageBox::Warning, question, QMessageBox::No)) return;
        } else if (!Ask(QMessageBox::Question, m_desktop.CreatePrompt(), QMessageBox::Yes)) {
            return;
        }
        m_sChosen = file;
        QDialog::accept();
    }

private:
    // A Yes/No question over the dialog, with the frame of the program's other message boxes.
    bool Ask(QMessageBox::Icon icon, const QString& question, QMessageBox::StandardButton byDefault) {
        QMessageBox box(icon, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(byDefault);
        MarkMessageBoxWindow(box);
        RaiseWhenShown(box);
        return box.exec() == QMessageBox::Yes;
    }

    bool m_bSave;
    const CQtDesktop& m_desktop;
    std::function<std::string(const std::string&)> m_fnSaveName;
    QString m_sChosen;
};

// Qt sizes the detail view's columns for Latin samples ("128.88 GB"), so that sizes, types
// and dates in Chinese or in the program's face were cut: once a folder is read each column
// takes its widest entry, and the dialog widens to show them all (within its screen).
void FitDetailColumns(QFileDialog& dlg) {
    auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dlg.findChild<QFileSystemModel*>();
    if (!view || !model) return;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [&dlg, view] {
        QHeaderView* header = view->header();
        const QAbstractItemView* items = view;  // QTreeView hides its column hint
        for (int c = 1; c < header->count(); ++c)
            header->resizeSection(c, std::max({header->sectionSize(c), header->sectionSizeHint(c), items->sizeHintForColumn(c)}));
        const int missing = header->length() - view->viewport()->width();
        if (missing <= 0) return;
        const int room = dlg.screen() ? dlg.screen()->availableGeometry().width() : dlg.width() + missing;
        dlg.resize(std::min(dlg.width() + missing, room), dlg.height());
    });
}

// Qt's dialogs run event loops of their own, which a quit does not end: each one is cancelled,
// the innermost first (the save dialog's create prompt before the save dialog), as is any
// popup open in them. Bounded, in case a widget refuses to go.
void CancelSystemDialogs() {
    constexpr int kMaxNested = 32;
    for (int i = 0; i < kMaxNested; ++i) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            continue;
        }
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        dlg->reject();
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Desktop services

CQtDesktop::CQtDesktop(CQtPlatform& platform) : CUIDesktopBase(platform) {}

CQtDesktop::~CQtDesktop() {
    if (m_pTranslator) QCoreApplication::removeTranslator(m_pTranslator.get());
}

QString CQtDesktop::CreatePrompt() const { return QString::fromUtf8(CreateFileQuestion(DialogLanguage())); }

void CQtDesktop::ApplyDialogLanguage(const std::string& locale) {
    m_sLocale = locale;
    if (m_pTranslator && m_sTranslatorLocale != locale) {
        QCoreApplication::removeTranslator(m_pTranslator.get());
        m_pTranslator.reset();
    }
}

void CQtDesktop::LoadQtTranslation() {
    // Qt's own words (Yes, No, Cancel, Save, Look in, ...) come from its translation, which
    // Debian ships in qt6-translations-l10n; English needs none.
    if (m_pTranslator || m_sLocale.rfind("en", 0) == 0) return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(ToQString(m_sLocale)), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    m_pTranslator = std::move(translator);
    m_sTranslatorLocale = m_sLocale;
}

int CQtDesktop::ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    // Once the program is ending no dialog comes up: the quit would have to cancel it anyway.
    if (Platform().IsQuitPosted()) return DefaultMessageBoxAnswer(flags);
    LoadQtTranslation();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if ((flags & 0xF0) == UIMB_ICONERROR) icon = QMessageBox::Critical;
    else if ((flags & 0xF0) == UIMB_ICONWARNING) icon = QMessageBox::Warning;
    const bool yesNo = (flags & 0xF) == UIMB_YESNO;
    QMessageBox box(icon, ToQString(caption), ToQString(text), yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    MarkMessageBoxWindow(box);
    SetDialogOwner(box, DialogOwner(nullptr));
    RaiseWhenShown(box);
    if (yesNo) {
        box.setDefaultButton(DefaultMessageBoxAnswer(flags) == UIID_YES ? QMessageBox::Yes : QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    const int button = box.exec();
    if (!yesNo) return UIID_OK;
    return button == QMessageBox::Yes ? UIID_YES : UIID_NO;
}

bool CQtDesktop::ShowFileDialog(WindowImplBase* owner, bool save, const std::string& title,
                                const TFileFilter& filter, const std::string& startFolder, std::string& path) {
    if (Platform().IsQuitPosted()) return false;
    LoadQtTranslation();
    // A disabled owner would disable its child dialog too: the dialog is then only its
    // transient.
    QWidget* parent = HostWidgetOf(owner);
    if (parent && !parent->isEnabled()) parent = nullptr;
    CQtFileDialog dlg(parent, save, *this, save ? filter.fnSaveName : nullptr);
    if (!parent) SetDialogOwner(dlg, DialogOwner(owner));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setWindowTitle(ToQString(title));
    QString folder = ToQString(startFolder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    dlg.setDirectory(folder);
    // Qt takes the patterns from the parentheses at the end of a filter's text; a display text
    // that already ends with its pattern ("Config File(*.cfg)") is shown as it is.
    QString name = ToQString(filter.sName);
    QString pattern = ToQString(filter.sPattern).replace(QLatin1Char(';'), QLatin1Char(' '));
    if (!pattern.isEmpty() && !name.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')')))
        name += QStringLiteral(" (") + pattern + QLatin1Char(')');
    if (!name.isEmpty()) dlg.setNameFilter(name);
    if (save) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        if (!path.empty()) dlg.selectFile(ToQString(path));
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
    }
    FitDetailColumns(dlg);
    RaiseWhenShown(dlg);
    if (dlg.exec() != QDialog::Accepted) return false;
    const QString file = dlg.ChosenFile();
    if (file.isEmpty()) return false;
    path = ToStdString(QFileInfo(file).absoluteFilePath());
    return true;
}

bool CQtDesktop::OpenUrlNow(const std::string& url) {
    // The desktop's handler is started detached: nothing here waits for it.
    return QDesktopServices::openUrl(QUrl(ToQString(url)));
}

// ---------------------------------------------------------------------------------------------
// Platform

CQtPlatform::CQtPlatform() : m_pInvoker(std::make_unique<QObject>()) {
    // Windows come and go under the kit's control; Qt must not end our loops when the last
    // one (a message box, say) closes.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallUIFontSubstitutions();
    // Screen readers see the kit's controls, not one blank widget.
    InstallQtAccessibility();
    // Qt's own dialogs and tooltips take the face that the skin's fonts map to, so that their
    // Chinese looks like the window's; their size stays Qt's.
    QFont font = QApplication::font();
    font.setFamilies({MakeUIFont(TFontInfo{}).family()});
    QApplication::setFont(font);
    // Each loop iteration ends here before it waits: the moment to look at the modal loops'
    // end conditions without polling.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, m_pInvoker.get(), [this] { CheckLoops(); });
}

CQtPlatform::~CQtPlatform() {
    CloseCalls();
    m_pInvoker.reset();
}

std::unique_ptr<IWindowHost> CQtPlatform::CreateHost(WindowImplBase* window, WindowImplBase* owner) {
    return std::make_unique<CQtWindowHost>(*this, window, owner);
}

int CQtPlatform::MessageLoop() {
    while (!IsQuitPosted()) {
        QEventLoop loop;
        m_loops.push_back({&loop, nullptr});
        const int rc = loop.exec();
        m_loops.pop_back();
        if (rc != kOwnExit && !IsQuitPosted()) PostQuit(0);  // the application was told to quit
    }
    return TakeQuit();
}

void CQtPlatform::ModalLoop(const std::function<bool()>& done) {
    while (!IsQuitPosted() && !done()) {
        QEventLoop loop;
        m_loops.push_back({&loop, &done});
        const int rc = loop.exec();
        m_loops.pop_back();
        if (rc != kOwnExit && !IsQuitPosted() && !done()) PostQuit(0);
    }
}

void CQtPlatform::EndLoops() {
    // Every loop ends, the modal ones first as they return; the quit stays posted.
    for (TLoop& l : m_loops) l.pLoop->exit(kOwnExit);
    CancelSystemDialogs();
}

void CQtPlatform::CheckLoops() {
    for (TLoop& l : m_loops)
        if (l.pDone && (*l.pDone)()) l.pLoop->exit(kOwnExit);
}

void CQtPlatform::WakeLoops() {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

void CQtPlatform::WakeForCalls() {
    QMetaObject::invokeMethod(m_pInvoker.get(), [this] { ProcessPendingCalls(); }, Qt::QueuedConnection);
}

std::shared_ptr<IUIImage> CQtPlatform::DecodeImage(const unsigned char* data, size_t size, UIColor mask) {
    QImage image = DecodeUIImage(data, size, mask);
    if (image.isNull()) return nullptr;
    return std::make_shared<CQtImage>(std::move(image));
}

std::unique_ptr<IPlatform> CreateQtPlatform() { return std::make_unique<CQtPlatform>(); }

// ---------------------------------------------------------------------------------------------
// Application

#if defined(Q_OS_UNIX)
namespace {

// The system's requests to end the program (logout, kill, Ctrl+C or a closed terminal) end
// the message loop as the close button does, so that the settings are saved and the port is
// closed. The handler only writes a byte; the UI thread reads it from the pipe.
int g_endPipe[2] = {-1, -1};
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void OnEndSignal(int) {
    const int saved = errno;
    const char b = 1;
    [[maybe_unused]] const ssize_t n = write(g_endPipe[1], &b, 1);
    errno = saved;
}

class CEndRequests {
public:
    explicit CEndRequests(IPlatform& platform) {
        if (pipe2(g_endPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
        m_pNotifier = std::make_unique<QSocketNotifier>(g_endPipe[0], QSocketNotifier::Read);
        QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, [&platform] {
            char buf[16];
            while (read(g_endPipe[0], buf, sizeof buf) > 0) {
            }
            platform.PostQuit(0);
        });
        struct sigaction sa {};
        sa.sa_handler = OnEndSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (int sig : kEndSignals) sigaction(sig, &sa, nullptr);
    }
    ~CEndRequests() {
        if (!m_pNotifier) return;
        for (int sig : kEndSignals) signal(sig, SIG_DFL);
        m_pNotifier.reset();
        close(g_endPipe[0]);
        close(g_endPipe[1]);
        g_endPipe[0] = g_endPipe[1] = -1;
    }
    CEndRequests(const CEndRequests&) = delete;
    CEndRequests& operator=(const CEndRequests&) = delete;

private:
    std::unique_ptr<QSocketNotifier> m_pNotifier;
};

}  // namespace
#endif

namespace {

// Waits for the first paint of a top-level window; fn runs once that paint has returned, when
// the frame has gone to the backing store and been flushed.
class CFirstFrameWatch : public QObject {
public:
    explicit CFirstFrameWatch(std::function<void()> fn) : m_fn(std::move(fn)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (m_fn && e->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            QMetaObject::invokeMethod(this, std::exchange(m_fn, {}), Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_fn;
};

// Qt ends the process with a long message of its own and an abort when it reaches no window
// system. While the application starts, Qt's messages are held back: a fatal one becomes one
// line that says what the program needs and exit code 1; otherwise they are passed on, in
// order, once the application is up. One guard at a time (Qt's handler is global).
class CStartGuard {
public:
    explicit CStartGuard(const char* argv0) {
        const std::string path = argv0 ? argv0 : "";
        s_sProgram = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
        if (s_sProgram.empty()) s_sProgram = "program";
        m_previous = qInstallMessageHandler(&CStartGuard::Hold);
    }
    ~CStartGuard() { Release(); }
    CStartGuard(const CStartGuard&) = delete;
    CStartGuard& operator=(const CStartGuard&) = delete;

    void Release() {
        if (!m_previous) return;
        qInstallMessageHandler(m_previous);
        for (const THeld& h : s_held) {
            const QMessageLogContext context(h.bHasFile ? h.sFile.c_str() : nullptr, h.nLine,
                                             h.bHasFunction ? h.sFunction.c_str() : nullptr,
                                             h.bHasCategory ? h.sCategory.c_str() : nullptr);
            m_previous(h.type, context, h.text);
        }
        s_held.clear();
        m_previous = nullptr;
    }

private:
    struct THeld {
        QtMsgType type;
        bool bHasFile, bHasFunction, bHasCategory;
        std::string sFile, sFunction, sCategory;
        int nLine;
        QString text;
    };

    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s: needs a graphical display (DISPLAY or WAYLAND_DISPLAY), and none could be opened\n",
                         s_sProgram.c_str());
            std::fflush(stderr);
            std::_Exit(1);
        }
        s_held.push_back({type, context.file != nullptr, context.function != nullptr, context.category != nullptr,
                          context.file ? context.file : "", context.function ? context.function : "",
                          context.category ? context.category : "", context.line, text});
    }

    static inline std::string s_sProgram;
    static inline std::vector<THeld> s_held;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace

struct CQtApplication::CImpl {
    CImpl(int& argc, char** argv)
        : guard(argc > 0 ? argv[0] : nullptr), app(argc, argv), platform(CreateQtPlatform()) {
        guard.Release();
    }
    CStartGuard guard;
    QApplication app;
    std::unique_ptr<IPlatform> platform;
#if defined(Q_OS_UNIX)
    CEndRequests endRequests{*platform};
#endif
    std::unique_ptr<CFirstFrameWatch> firstFrame;
};

CQtApplication::CQtApplication(int& argc, char** argv) : m_pImpl(std::make_unique<CImpl>(argc, argv)) {
    SetUIPlatform(m_pImpl->platform.get());
}

CQtApplication::~CQtApplication() {
    if (GetUIPlatform() == m_pImpl->platform.get()) SetUIPlatform(nullptr);
}

IPlatform& CQtApplication::Platform() { return *m_pImpl->platform; }

void CQtApplication::AfterFirstFrame(std::function<void()> fn) {
    m_pImpl->firstFrame = std::make_unique<CFirstFrameWatch>(std::move(fn));
    m_pImpl->app.installEventFilter(m_pImpl->firstFrame.get());
}
