// The Qt desktop services with their real dialogs, answered by a timer as a user would: the
// message box, the open dialog (existing files only) and the save dialog that asks before it
// creates a file; a call from another thread runs the dialog on the UI thread.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "kit/WindowImplBase.h"
#include "kit/qt/QtPlatformImpl.h"
#include "kit/qt/QtRenderer.h"
#include "tests/support/app/KitTestWindow.h"

namespace {

// Answers the modal widgets that come up as a user would, one step per widget, in order.
// Each step waits for a modal widget of its kind (a message box or not); its action runs
// outside the timer's slot, since it may start a nested dialog.
class CModalScript {
public:
    struct Step {
        bool bMessageBox;
        std::function<void(QWidget*)> action;
    };
    explicit CModalScript(std::vector<Step> steps) : m_steps(std::move(steps)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }
    bool Done() const { return m_next == m_steps.size(); }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || Done() || m_bBusy) return;
        const Step& step = m_steps[m_next];
        if ((qobject_cast<QMessageBox*>(modal) != nullptr) != step.bMessageBox) return;
        ++m_next;
        m_bBusy = true;
        QPointer<QWidget> target = modal;
        QTimer::singleShot(0, [this, target, action = step.action] {
            m_bBusy = false;
            if (target) action(target);
        });
    }
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_bBusy = false;
    QTimer m_timer;
};

void ClickButton(QWidget* w, QMessageBox::StandardButton which) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    box->button(which)->click();
}

// Types a name into the dialog's file name field and presses Enter's action, as a user would.
void TypeNameAndAccept(QFileDialog* dlg, const QString& name) {
    auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    static_cast<QDialog*>(dlg)->accept();
}

IDesktopServices& Desktop() { return GetUIPlatform()->Desktop(); }

const TFileFilter kFilter{"Config File(*.cfg)", "*.cfg"};

TEST(KitHostDesktop, MessageBoxShowsTextCaptionAndErrorIcon) {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    CModalScript script({{true, [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        EXPECT_EQ(box->parentWidget(), nullptr);
        box->button(QMessageBox::Ok)->click();
    }}});
    Desktop().MessageBox("频率超出范围", "错误", UIMB_ICONERROR);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(text, QStringLiteral("频率超出范围"));
    EXPECT_EQ(title, QStringLiteral("错误"));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

// A Yes/No question: warning icon, No by default (Enter keeps things as they are), and the
// answer comes back; a box closed without a choice (Escape) answers No.
TEST(KitHostDesktop, YesNoBoxDefaultsToNoAndReturnsTheChoice) {
    const struct {
        const char* name;
        std::function<void(QMessageBox*)> act;
        int answer;
    } cases[] = {
        {"Yes", [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }, UIID_YES},
        {"No", [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }, UIID_NO},
        {"Escape", [](QMessageBox* b) { b->reject(); }, UIID_NO},
    };
    for (const auto& c : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        CModalScript script({{true, [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            icon = box->icon();
            defaultButton = box->standardButton(box->defaultButton());
            c.act(box);
        }}});
        EXPECT_EQ(Desktop().MessageBox("Still running. Close?", "Upgrade", UIMB_YESNO | UIMB_ICONWARNING | UIMB_DEFBUTTON2),
                  c.answer)
            << c.name;
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_EQ(defaultButton, QMessageBox::No);
    }
}

// Qt's own words in the dialogs follow the language set, both ways, and the dialogs take the
// face of the window's skin font.
TEST(KitHostDesktop, DialogsSpeakTheLanguageSetInTheWindowsFace) {
    const QString windowFace = QFontInfo(MakeUIFont(TFontInfo{})).family();
    for (const char* locale : {"zh_CN", "en", "zh_CN", "en"}) {
        Desktop().SetDialogLanguage(locale);
        const bool zh = std::string(locale) == "zh_CN";
        QString yes, cancel, lookIn, boxFace, dialogFace;
        CModalScript script({
            {true, [&](QWidget* w) {
                 auto* box = qobject_cast<QMessageBox*>(w);
                 yes = box->button(QMessageBox::Yes)->text();
                 boxFace = QFontInfo(box->font()).family();
                 box->button(QMessageBox::No)->click();
             }},
            {false, [&](QWidget* w) {
                 auto* dlg = qobject_cast<QFileDialog*>(w);
                 ASSERT_NE(dlg, nullptr);
                 lookIn = dlg->labelText(QFileDialog::LookIn);
                 cancel = dlg->labelText(QFileDialog::Reject);
                 dialogFace = QFontInfo(dlg->font()).family();
                 dlg->reject();
             }},
        });
        Desktop().MessageBox("?", "Upgrade", UIMB_YESNO);
        std::string path;
        Desktop().ChooseFile(nullptr, false, "Import Config", kFilter, QDir::tempPath().toStdString(), path);
        EXPECT_TRUE(script.Done());
        SCOPED_TRACE(locale);
        EXPECT_EQ(yes, zh ? QString::fromUtf8("是(&Y)") : QStringLiteral("&Yes"));
        EXPECT_EQ(lookIn, zh ? QString::fromUtf8("查找范围：") : QStringLiteral("Look in:"));
        EXPECT_EQ(cancel, zh ? QString::fromUtf8("取消") : QStringLiteral("Cancel"));
        EXPECT_EQ(boxFace, windowFace);
        EXPECT_EQ(dialogFace, windowFace);
    }
}

TEST(KitHostDesktop, OpenDialogReturnsTheFullPathOfAnExistingFile) {
    QTemporaryDir dir;
    QFile file(dir.filePath("radio.cfg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QString title, filters;
    CModalScript script({{false, [&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        title = dlg->windowTitle();
        filters = dlg->nameFilters().join(QLatin1Char('|'));
        EXPECT_EQ(dlg->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dlg->directory().absolutePath(), QDir(dir.path()).absolutePath());
        EXPECT_TRUE(dlg->defaultSuffix().isEmpty());
        TypeNameAndAccept(dlg, QStringLiteral("radio.cfg"));
    }}});
    std::string path;
    EXPECT_TRUE(Desktop().ChooseFile(nullptr, false, "导入配置", kFilter, dir.path().toStdString(), path));
    EXPECT_EQ(path, dir.filePath("radio.cfg").toStdString());
    EXPECT_EQ(title, QStringLiteral("导入配置"));
    EXPECT_EQ(filters, QStringLiteral("Config File(*.cfg)"));
}

// Pumps the events until the condition holds, for at most ten seconds; the caller then looks.
bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The width a detail column needs for its widest entry and its title (QTreeView hides the
// entries' hint that its base offers).
int Needed(const QTreeView* view, int column) {
    const QAbstractItemView* items = view;
    return std::max(items->sizeHintForColumn(column), view->header()->sectionSizeHint(column));
}

// The save dialog offers the suggested name; in Chinese, in the window's face, the detail
// columns (size, type, date) each show their widest entry whole, and the dialog is wide
// enough for every column.
TEST(KitHostDesktop, SaveDialogOffersTheNameAndShowsWholeColumns) {
    QTemporaryDir dir;
    QFile file(dir.filePath("base-station-north.cfg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(275, 'x'));
    file.close();
    Desktop().SetDialogLanguage("zh_CN");
    QString offered;
    std::vector<std::pair<int, int>> columns;  // shown, needed
    int headerLength = 0, viewportWidth = 0;
    CModalScript script({{false, [&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        offered = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        auto* view = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        auto fits = [view] {
            for (int c = 0; c < view->header()->count(); ++c)
                if (view->header()->sectionSize(c) < Needed(view, c)) return false;
            return view->model()->rowCount(view->rootIndex()) == 1 && view->header()->length() <= view->viewport()->width();
        };
        PumpUntil(fits);
        for (int c = 0; c < view->header()->count(); ++c) columns.emplace_back(view->header()->sectionSize(c), Needed(view, c));
        headerLength = view->header()->length();
        viewportWidth = view->viewport()->width();
        static_cast<QDialog*>(w)->reject();
    }}});
    std::string path = "QR2405117.cfg";
    EXPECT_FALSE(Desktop().ChooseFile(nullptr, true, "导出配置", kFilter, dir.path().toStdString(), path));
    Desktop().SetDialogLanguage("en");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(offered.toStdString(), "QR2405117.cfg");
    ASSERT_EQ(columns.size(), 4u);
    for (size_t c = 0; c < columns.size(); ++c) EXPECT_GE(columns[c].first, columns[c].second) << "column " << c << " is cut";
    EXPECT_LE(headerLength, viewportWidth) << "the columns run past the dialog's edge";
}

TEST(KitHostDesktop, CancelReturnsFalseAndLeavesThePath) {
    CModalScript script({{false, [](QWidget* w) { static_cast<QDialog*>(w)->reject(); }}});
    std::string path = "unchanged";
    EXPECT_FALSE(Desktop().ChooseFile(nullptr, true, "Export Config", kFilter, "/nonexistent/folder", path));
    EXPECT_EQ(path, "unchanged");
}

TEST(KitHostDesktop, SaveDialogAsksBeforeItCreatesAFile) {
    QTemporaryDir dir;
    QString question;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    int dialogs = 0;
    auto accept = [&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        ++dialogs;
        EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
        TypeNameAndAccept(dlg, QStringLiteral("new"));
    };
    // "No" keeps the dialog open; the second try is confirmed. Yes is the default, so that
    // Enter, Enter saves.
    CModalScript script({
        {false, accept},
        {true, [&](QWidget* w) {
             auto* box = static_cast<QMessageBox*>(w);
             question = box->text();
             defaultButton = box->standardButton(box->defaultButton());
             ClickButton(w, QMessageBox::No);
         }},
        {false, accept},
        {true, [&](QWidget* w) { ClickButton(w, QMessageBox::Yes); }},
    });
    std::string path;
    EXPECT_TRUE(Desktop().ChooseFile(nullptr, true, "Export Config", kFilter, dir.path().toStdString(), path));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(question, static_cast<CQtDesktop&>(Desktop()).CreatePrompt());
    EXPECT_EQ(defaultButton, QMessageBox::Yes);
    // A filter without a save name keeps the typed name; the dialog creates nothing itself.
    EXPECT_EQ(path, dir.filePath("new").toStdString());
    EXPECT_FALSE(QFile::exists(dir.filePath("new")));
}

// With the filter's save name the typed name becomes the file's real name before the dialog
// asks: "radio" where radio.cfg exists asks to overwrite radio.cfg (No returns to the dialog,
// whose Save then asks again), "fresh" asks to create fresh.cfg; a full path typed into
// another folder stays there. The path returned is the real name.
TEST(KitHostDesktop, SaveDialogAsksAboutTheNameItSavesUnder) {
    QTemporaryDir dir, other;
    for (const QTemporaryDir* d : {&dir, &other}) {
        QFile file(d->filePath("radio.cfg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
    }
    TFileFilter filter = kFilter;
    filter.fnSaveName = [](const std::string& name) { return name + ".cfg"; };
    const struct {
        QString typed;
        QString saved;
        bool overwrite;
    } cases[] = {
        {QStringLiteral("radio"), dir.filePath("radio.cfg"), true},
        {QStringLiteral("fresh"), dir.filePath("fresh.cfg"), false},
        {other.filePath("radio"), other.filePath("radio.cfg"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        std::vector<QString> questions;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        auto answer = [&](QMessageBox::StandardButton button) {
            return [&, button](QWidget* w) {
                auto* box = static_cast<QMessageBox*>(w);
                questions.push_back(box->text());
                icon = box->icon();
                ClickButton(w, button);
            };
        };
        std::vector<CModalScript::Step> steps{{false, [&](QWidget* w) { TypeNameAndAccept(qobject_cast<QFileDialog*>(w), c.typed); }}};
        if (c.overwrite) {
            steps.push_back({true, answer(QMessageBox::No)});
            steps.push_back({false, [](QWidget* w) { static_cast<QDialog*>(w)->accept(); }});
        }
        steps.push_back({true, answer(QMessageBox::Yes)});
        CModalScript script(std::move(steps));
        std::string path;
        EXPECT_TRUE(Desktop().ChooseFile(nullptr, true, "Export Config", filter, dir.path().toStdString(), path));
        EXPECT_TRUE(script.Done()) << "questions missing";
        EXPECT_EQ(path, c.saved.toStdString());
        for (const QString& q : questions) {
            if (c.overwrite) {
                EXPECT_TRUE(q.contains(QStringLiteral("radio.cfg"))) << q.toStdString();
                EXPECT_EQ(icon, QMessageBox::Warning);
            } else {
                EXPECT_EQ(q, static_cast<CQtDesktop&>(Desktop()).CreatePrompt());
            }
        }
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("radio"))) << "nothing is created under the typed name";
}

TEST(KitHostDesktop, ACallFromAnotherThreadRunsTheDialogOnTheUiThread) {
    QTemporaryDir dir;
    QFile file(dir.filePath("fw.dwn"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    std::thread::id dialogThread;
    CModalScript script({{false, [&](QWidget* w) {
        dialogThread = std::this_thread::get_id();
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        TypeNameAndAccept(dlg, QStringLiteral("fw.dwn"));
    }}});
    std::atomic<bool> done{false};
    bool result = false;
    std::string path;
    std::thread worker([&] {
        result = Desktop().ChooseFile(nullptr, false, "Select File", {"Firmware File(*.dwn)", "*.dwn"},
                                      dir.path().toStdString(), path);
        done = true;
    });
    EXPECT_TRUE(KitWaitFor([&] { return done.load(); }, 20000));
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(path, dir.filePath("fw.dwn").toStdString());
    EXPECT_EQ(dialogThread, std::this_thread::get_id());
}

// The system asks the program to end (SIGTERM at logout, SIGINT from Ctrl+C, SIGHUP from a
// closed terminal) while a dialog waits for the user: the quit ends the dialog's own loop too,
// the dialog is cancelled (a worker waiting for its file sees a cancel), nothing stays open,
// and the quit stays posted for the message loop, which ends with code 0. A second signal
// changes nothing, and a dialog asked for afterwards returns at once.
class KitHostEndSignal : public testing::Test {
protected:
    void TearDown() override {
        if (GetUIPlatform()->IsQuitPosted()) GetUIPlatform()->MessageLoop();
    }
    // Runs call with a hang guard: dialogs still open after 5 s are rejected and counted.
    template <class Fn> void RunGuarded(Fn call) {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            while (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++m_nLeftOpen;
                dlg->reject();
            }
        });
        guard.start(5000);
        call();
    }
    void ExpectEndedCleanly() {
        EXPECT_EQ(m_nLeftOpen, 0) << "the signal left a dialog open";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(GetUIPlatform()->IsQuitPosted());
        // A second signal, then a message box: it does not come up.
        raise(SIGTERM);
        KitProcessEvents();
        RunGuarded([] { Desktop().MessageBox("late", "Error", UIMB_ICONERROR); });
        EXPECT_EQ(m_nLeftOpen, 0) << "a dialog came up after the quit";
        EXPECT_EQ(GetUIPlatform()->MessageLoop(), 0);
    }
    int m_nLeftOpen = 0;
};

auto RaiseOn(int sig) {
    return [sig](QWidget*) { raise(sig); };
}

TEST_F(KitHostEndSignal, EndsAMessageBox) {
    CModalScript script({{true, RaiseOn(SIGTERM)}});
    RunGuarded([] { Desktop().MessageBox("写入失败", "错误", UIMB_ICONERROR); });
    EXPECT_TRUE(script.Done());
    ExpectEndedCleanly();
}

// A Yes/No question (the close during an upgrade) ended by the signal answers No: the quit
// that stays posted ends the program, not the answer.
TEST_F(KitHostEndSignal, EndsAYesNoQuestionWithNo) {
    CModalScript script({{true, RaiseOn(SIGTERM)}});
    int answer = 0;
    RunGuarded([&] { answer = Desktop().MessageBox("Close?", "Upgrade Firmware", UIMB_YESNO | UIMB_DEFBUTTON2); });
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(answer, UIID_NO);
    ExpectEndedCleanly();
}

TEST_F(KitHostEndSignal, CancelsTheOpenAndSaveDialogsAndTheCreatePrompt) {
    QTemporaryDir dir;
    const struct {
        bool bSave;
        int signal;
        bool bAtPrompt;  // the signal comes while the save dialog asks whether to create the file
    } cases[] = {{false, SIGINT, false}, {true, SIGHUP, false}, {true, SIGTERM, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        std::vector<CModalScript::Step> steps;
        if (c.bAtPrompt) {
            steps.push_back({false, [](QWidget* w) { TypeNameAndAccept(qobject_cast<QFileDialog*>(w), "new"); }});
            steps.push_back({true, RaiseOn(c.signal)});
        } else {
            steps.push_back({false, RaiseOn(c.signal)});
        }
        CModalScript script(std::move(steps));
        std::string path = "unchanged";
        bool chosen = true;
        RunGuarded([&] { chosen = Desktop().ChooseFile(nullptr, c.bSave, "Export Config", kFilter, dir.path().toStdString(), path); });
        EXPECT_TRUE(script.Done());
        EXPECT_FALSE(chosen);
        EXPECT_EQ(path, "unchanged");
        ExpectEndedCleanly();
    }
}

// A message box over a window of the kit's own running its modal loop: both end.
TEST_F(KitHostEndSignal, EndsAMessageBoxOverAKitModalWindow) {
    CKitTestWindow dlg(120, 60, KitSkinHeader(120, 60) + "<Container name=\"main\" /></Window>");
    dlg.Create(nullptr, "modal");
    dlg.ShowWindow(true);
    bool boxReturned = false;
    QTimer::singleShot(0, [&] {
        Desktop().MessageBox("频率超出范围", "错误", UIMB_ICONERROR);
        boxReturned = true;
    });
    CModalScript script({{true, RaiseOn(SIGTERM)}});
    RunGuarded([&] { dlg.ShowModal(); });
    EXPECT_TRUE(boxReturned);
    EXPECT_TRUE(script.Done());
    ExpectEndedCleanly();
}

// The firmware worker waits for its Select File dialog, which runs on the UI thread.
TEST_F(KitHostEndSignal, AWorkerWaitingForItsFileDialogSeesACancel) {
    QTemporaryDir dir;
    CModalScript script({{false, RaiseOn(SIGTERM)}});
    std::atomic<bool> done{false};
    bool chosen = true;
    std::string path;
    std::thread worker([&] {
        chosen = Desktop().ChooseFile(nullptr, false, "Select File", {"Firmware File(*.dwn)", "*.dwn"},
                                      dir.path().toStdString(), path);
        done = true;
    });
    RunGuarded([&] { EXPECT_TRUE(KitWaitFor([&] { return done.load(); }, 20000)); });
    worker.join();
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(path.empty());
    ExpectEndedCleanly();
}

}  // namespace
