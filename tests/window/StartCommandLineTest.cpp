// The window program's command line, run as a user runs it: --help and --version answer on
// standard output without a display and end with 0; anything else is a usage error on
// standard error (64) and no window opens; each in the locale's language.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/core/SimProcess.h"

namespace {

struct CRun {
    int nExit = -1;
    std::string sOut, sErr;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// No display at all, so that a window would fail loudly (exit 1) instead of opening.
CRun RunConfig(const std::string& args, const char* lang, const std::string& outPath = "") {
    CTempDir dir;
    const std::string out = outPath.empty() ? dir.Path() + "/out" : outPath, err = dir.Path() + "/err";
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES LANG=") +
                                lang + " XDG_CONFIG_HOME='" + dir.Path() + "' '" QUORIN_CONFIG_EXE "' " + args + " > '" +
                                out + "' 2> '" + err + "'";
    const int status = std::system(command.c_str());
    CRun run;
    if (WIFEXITED(status)) run.nExit = WEXITSTATUS(status);
    if (outPath.empty()) run.sOut = Slurp(out);
    run.sErr = Slurp(err);
    return run;
}

struct CArgsCase {
    const char* args;
    const char* lang;
    int nExit;
    const char* out;  // a part of standard output ("" for none at all)
    const char* err;  // a part of standard error ("" for none at all)
};

class StartCommandLine : public ::testing::TestWithParam<CArgsCase> {};

TEST_P(StartCommandLine, AnswersWithoutADisplay) {
    const CArgsCase& c = GetParam();
    const CRun run = RunConfig(c.args, c.lang);
    EXPECT_EQ(run.nExit, c.nExit);
    if (*c.out) EXPECT_NE(run.sOut.find(c.out), std::string::npos) << run.sOut;
    else EXPECT_EQ(run.sOut, "");
    if (*c.err) EXPECT_NE(run.sErr.find(c.err), std::string::npos) << run.sErr;
    else EXPECT_EQ(run.sErr, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartCommandLine,
    ::testing::Values(
        CArgsCase{"--help", "C", 0, "QUORIN_TRACE", ""},
        CArgsCase{"-h", "C", 0, "RororuR/settings", ""},
        CArgsCase{"--help", "zh_CN.UTF-8", 0, "用法：quorin-config", ""},
        CArgsCase{"--version", "C", 0, "quorin-config " QUORIN_VERSION "\n", ""},
        CArgsCase{"--bogus", "C", 64, "", "unknown option or argument: --bogus"},
        CArgsCase{"--bogus", "zh_CN.UTF-8", 64, "", "未知的选项或参数：--bogus"},
        CArgsCase{"-qwindowtitle Other", "C", 64, "", "argument: -qwindowtitle"},
        CArgsCase{"--help extra", "C", 64, "", "argument: extra"},
        // An argument is shown escaped: it cannot drive the user's terminal.
        CArgsCase{"\"$(printf '\\033]0;x\\007')\"", "C", 64, "", "argument: \\x1B]0;x\\x07"}));

TEST(StartCommandLineHelp, NamesTheDisplayVariablesAndTheSettings) {
    const CRun run = RunConfig("--help", "C");
    for (const char* part : {"QUORIN_TRACE", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME"})
        EXPECT_NE(run.sOut.find(part), std::string::npos) << part;
}

// Help that cannot be written is not a success, and says why.
TEST(StartCommandLineHelp, AnOutputThatCannotBeWrittenEndsWithOne) {
    const CRun run = RunConfig("--help", "C", "/dev/full");
    EXPECT_EQ(run.nExit, 1);
    EXPECT_NE(run.sErr.find("quorin-config: cannot write standard output"), std::string::npos) << run.sErr;
}

}  // namespace
