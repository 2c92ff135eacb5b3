// The command line in the pseudo-language, run in the test's own process against simulated
// radios: its help, its results and its errors show no word outside brackets, so that no
// text of it bypasses the catalogues. Each case runs in both languages, whose code paths may
// differ; the values a text holds (ports, devices, files, the radio's values) are taken out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "cli/CliCatalogue.h"
#include "cli/CliProgram.h"
#include "parameters/CoreTexts.h"
#include "tests/support/core/PseudoLanguage.h"
#include "tests/support/core/SimProcess.h"

namespace {

// What one run left behind. The -1 stands only until RunCommandLine returns, and differs from each
// exit code the cases expect.
struct CShown {
    int nExit = -1;
    std::string sOut;
    std::string sErr;
};

// The command line run here, its standard output and error caught in files.
CShown RunHere(const std::vector<std::string>& args) {
    // Holds both capture files, so it has to outlive the two FileBytes calls at the end.
    const CTempDir dir;
    const std::string outPath = dir.Path() + "/out", errPath = dir.Path() + "/err";
    // Text the test itself has printed may still sit in the stdio buffers. Left there, it would be
    // written after the switch below and be taken for output of the command line.
    std::fflush(stdout);
    std::fflush(stderr);
    // dup2 closes what descriptors 1 and 2 referred to, so these copies are the way back to the
    // test's real output.
    const int savedOut = dup(STDOUT_FILENO), savedErr = dup(STDERR_FILENO);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    CShown shown;
    shown.nExit = RunCommandLine(args);
    // Flushed again while 1 and 2 still lead to the files. After the switch back, buffered text
    // would go to the test's output and be absent from what is checked.
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    // 1 and 2 hold their own references after dup2, so they stay open. A run that kept these four
    // would add up: 25 cases in two languages make 200 descriptors.
    for (int fd : {out, err, savedOut, savedErr}) close(fd);
    shown.sOut = FileBytes(outPath);
    shown.sErr = FileBytes(errPath);
    return shown;
}

// What the user reads of the output: every line, but of a JSON line only its messages (its
// keys and values are for scripts).
std::string ReadText(const std::string& output) {
    std::string text;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '{') {
            text += line + "\n";
            continue;
        }
        // With exceptions off, a line that does not parse gives a discarded value: the test fails
        // but goes on, and contains() below is false for it, so the line adds no text.
        const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(object.is_discarded()) << line;
        // Both keys are tested first because operator[] on a const object must not be given an
        // absent key. {"error":{"message":"[x]"}} adds "[x]"; a JSON line without an error adds
        // nothing.
        if (object.contains("error") && object["error"].contains("message")) {
            text += object["error"]["message"].get<std::string>() + "\n";
        }
    }
    return text;
}

// One command line without its --lang, and the exit code it must give in both languages.
struct CCase {
    std::vector<std::string> args;
    int nExit;
};

class CliPseudoLanguage : public ::testing::Test {
protected:
    // Runs each case in both languages and names every piece shown outside brackets.
    void ExpectAllInBrackets(const std::vector<CCase>& cases, std::vector<std::string_view> values) {
        // Added to the values of every call, so that the cases list only what is particular to
        // them.
        values.insert(values.end(), {m_dir.Path(), "quorin-cli:"});
        values.insert(values.end(), std::begin(kRadioValues), std::end(kRadioValues));
        // The longer first: /dev/pts/3 would leave the 1 of /dev/pts/31.
        std::sort(values.begin(), values.end(), [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
        for (const CCase& c : cases) {
            for (const char* lang : {"zh", "en"}) {
                std::vector<std::string> args = c.args;
                // The language goes last: the empty case runs as "--lang zh", and a lone "--port"
                // is followed by "--lang" rather than by the end of the line.
                args.insert(args.end(), {"--lang", lang});
                std::string line;
                for (const std::string& arg : args) line += " " + arg;
                const CShown shown = RunHere(args);
                // The exit code shows that the case ended the way it was meant to; otherwise the
                // texts checked could be those of some other failure.
                EXPECT_EQ(shown.nExit, c.nExit) << line;
                // Only standard output is filtered for JSON; standard error is checked whole.
                const std::string text = ReadText(shown.sOut) + shown.sErr;
                // Without this, a case that shows nothing would pass the bracket check with
                // nothing examined.
                EXPECT_FALSE(text.empty()) << line;
                // The failures are not fatal, so one run reports all pieces of all cases.
                for (const std::string& piece : TextOutsideBrackets(text, values)) {
                    ADD_FAILURE() << "outside the catalogues:" << line << "\n  \"" << piece << "\"\n" << text;
                }
            }
        }
    }
    std::string File(const std::string& name) const { return m_dir.Path() + "/" + name; }

    // What the simulated radio holds when it starts, as the command line prints it, and a
    // value the cases write.
    static constexpr std::string_view kRadioValues[] = {
        "450.12500", "455.00000", "460.25000", "465.50000", "412.00000", "420.75000", "430.00000", "469.99000",
        "SATEL",     "115200",    "19200",     "QR1234567", "H2.1",      "V1.2.0",    "S0.9",      "455.12500", "1"};

    CScopedConfigHome m_home;
    CTempDir m_dir;
    // Both stay in place for the whole test. They reach the command line because RunHere calls it
    // in this process; a child process would have its own memory.
    TPseudoLanguage<CliText, CCliLayout> m_cli{CatalogueOf(CliText{})};
    TPseudoLanguage<CoreText, CNoLayout> m_core{CatalogueOf(CoreText{})};
};

}  // namespace

// No simulator is started here, so each case has to end before it needs a radio. Wrong usage gives
// 64, a value refused on its content 3: "channel1" without a value is 64, "channel1=999" is 3. The
// words a message may quote back are listed as values.
TEST_F(CliPseudoLanguage, HelpAndWrongUsage) {
    ExpectAllInBrackets(
        {
            {{"--help"}, 0},
            {{}, 64},
            {{"--frob"}, 64},
            {{"--frob=1"}, 64},
            {{"--port", "5", "frob"}, 64},
            {{"--port", "5", "read", "extra"}, 64},
            {{"--port", "5", "upgrade"}, 64},
            {{"--port", "5", "write"}, 64},
            {{"--port", "5", "--baud", "1234", "read"}, 64},
            {{"ports", "--port", "5"}, 64},
            {{"ports", "--trace", "t.log"}, 64},
            {{"read"}, 64},
            {{"--port", "xyz", "read"}, 64},
            {{"--port", "5", "--port", "COM5", "read"}, 64},
            {{"--port", "5", "--verify", "read"}, 64},
            {{"--port", "5", "--port", "6", "--cfg", "x.cfg", "read"}, 64},
            {{"--lang", "xx", "--port", "5", "read"}, 64},
            {{"--port"}, 64},
            {{"--port", "5", "read", "--cfg="}, 64},
            {{"--port", "5", "write", "--set", "channel1"}, 64},
            {{"--port", "5", "write", "--set", "foo=1"}, 64},
            {{"--port", "5", "write", "--set", "sn=ABC"}, 64},
            {{"--port", "5", "write", "--set", "hardware=AB"}, 64},
            {{"--port", "5", "write", "--set", "protocol=NOPE"}, 3},
            {{"--port", "5", "write", "--set", "channel1=999"}, 3},
        },
        {"COM5", "xyz", "--frob=1", "--frob", "frob", "extra", "x.cfg", "channel1", "foo", "ABC", "AB", "NOPE", "999"});
}

TEST_F(CliPseudoLanguage, ResultsAndFailuresOfRadios) {
    // The last argument is the port number the cases use. Number 99 is given to none, which makes
    // it the port that cannot be reached (exit 2).
    CSimProcess radio({}, 5), silent({"--silent", "cfg_ch_2"}, 6), dropping({"--ignore", "cfg_ch_1"}, 8),
        normal({"--need-config"}, 9), fast({"--rate", "115200"}, 13);
    // Fatal on failure, as the cases below depend on these simulators.
    for (CSimProcess* sim : {&radio, &silent, &dropping, &normal, &fast}) ASSERT_TRUE(sim->Start());
    ASSERT_EQ(RunSimulatorOnce({"--make-firmware", File("fw.dwn"), "3"}), 0);
    // Has to come before bad.cfg, which is built from this file, and before the cases that write
    // it back to the radio.
    ASSERT_EQ(RunHere({"--port", "5", "read", "--cfg", File("good.cfg")}).nExit, 0);
    // A complete good file with one more line, so that the frequency 999 is its only fault. Each
    // of these streams is a temporary, closed at the end of its statement, so the files are
    // complete before a case reads them.
    std::ofstream(File("bad.cfg")) << FileBytes(File("good.cfg")) << "Channel2,999\n";
    std::ofstream(File("none.cfg")) << "garbage\n";
    std::ofstream(File("short.dwn")) << "short";
    // The simulators run on through all cases, so what one case writes is still there for the
    // next, and each write happens twice, once per language. The folder "no" and missing.cfg are
    // never created, which is what makes those cases fail with 3. Of two ports, one failing is
    // enough for 1. Port 13 runs at 115200, so detecting it at 38400 finds nothing and gives 1.
    ExpectAllInBrackets(
        {
            {{"--port", "5", "connect"}, 0},
            {{"--port", "5", "read"}, 0},
            {{"--port", "5", "read", "--cfg", File("out.cfg")}, 0},
            {{"--port", "5", "read", "--cfg", File("no/out.cfg")}, 3},
            {{"--port", "5", "read", "--json", "--cfg", File("no/out.cfg")}, 3},
            {{"--port", "5", "--port", "6", "read"}, 1},
            {{"--port", "5", "--port", "99", "connect"}, 2},
            {{"--port", "5", "write", File("good.cfg")}, 0},
            {{"--port", "5", "write", "--set", "channel3=455.125", "--verify"}, 0},
            {{"--port", "8", "write", "--set", "channel1=455.125", "--verify"}, 1},
            {{"--port", "8", "write", "--set", "channel1=455.125", "--verify", "--json"}, 1},
            {{"--port", "5", "--port", "8", "write", "--set", "channel1=455.125", "--verify"}, 1},
            {{"--port", "5", "write", "--set", "protocol=TRIMTALK", "--set", "link-rate=19200"}, 3},
            {{"--port", "5", "write", File("missing.cfg")}, 3},
            {{"--port", "5", "write", File("none.cfg")}, 3},
            {{"--port", "5", "write", File("bad.cfg")}, 3},
            {{"--port", "5", "upgrade", File("fw.dwn")}, 0},
            {{"--port", "5", "upgrade", File("short.dwn")}, 3},
            {{"detect", "--port", "5"}, 0},
            {{"detect", "--port", "9"}, 0},
            {{"detect", "--port", "13", "--baud", "38400"}, 1},
            {{"detect", "--port", "99"}, 2},
        },
        {"COM5", "COM6", "COM8", "COM9", "COM13", "COM99", "channel1", "channel3", "link-rate", "19200", "TRIMTALK",
         radio.DevicePath(), silent.DevicePath(), dropping.DevicePath(), normal.DevicePath(), fast.DevicePath()});
}
