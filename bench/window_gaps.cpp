// How long the window goes without answering while it talks to a slow radio, measured from
// outside: the program runs on the X display (run this under xvfb-run, with no window
// manager), the simulated radio answers every command 250 ms late, and this program clicks
// Connect, Read and Write with xdotool while it pings the window with _NET_WM_PING, the
// message a window manager uses to tell a window that does not respond. Each ping is sent
// once the last was answered; the longest answer during an operation is the longest time the
// window's thread could not paint.
//
//   xvfb-run -a build/bench/bench_window_gaps [--program PATH] [--delay MS]
#include <xcb/xcb.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/core/SimProcess.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

// The top-level window whose name starts with the program's English title.
xcb_window_t FindWindow(xcb_connection_t* c, xcb_window_t root) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree) return XCB_WINDOW_NONE;
    xcb_window_t found = XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i) {
        xcb_get_property_reply_t* p =
            xcb_get_property_reply(c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        if (p) {
            const std::string name(static_cast<const char*>(xcb_get_property_value(p)), static_cast<size_t>(xcb_get_property_value_length(p)));
            if (name.rfind("Quorin Configuration Tool", 0) == 0) found = children[i];
        }
        std::free(p);
    }
    std::free(tree);
    return found;
}

class CPinger {
public:
    CPinger(xcb_connection_t* c, xcb_window_t root, xcb_window_t window)
        : m_c(c), m_root(root), m_window(window), m_protocols(Atom(c, "WM_PROTOCOLS")), m_ping(Atom(c, "_NET_WM_PING")) {
        // The answer goes to the root window, for whoever redirects its children: this program.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }

    // One ping and its answer: milliseconds, or -1 when none came within 30 s.
    double Ping() {
        ++m_nSerial;
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = m_window;
        ev.type = m_protocols;
        ev.data.data32[0] = m_ping;
        ev.data.data32[1] = m_nSerial;
        ev.data.data32[2] = m_window;
        const auto sent = Clock::now();
        xcb_send_event(m_c, 0, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
        xcb_flush(m_c);
        while (Clock::now() - sent < std::chrono::seconds(30)) {
            xcb_generic_event_t* e = xcb_poll_for_event(m_c);
            if (!e) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            bool answered = false;
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                answered = m->type == m_protocols && m->data.data32[0] == m_ping && m->data.data32[1] == m_nSerial;
            }
            std::free(e);
            if (answered) return std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        }
        return -1;
    }

private:
    xcb_connection_t* m_c;
    xcb_window_t m_root;
    xcb_window_t m_window;
    xcb_atom_t m_protocols;
    xcb_atom_t m_ping;
    uint32_t m_nSerial = 0;
};

void ClickAt(xcb_window_t window, int x, int y) {
    const std::string cmd = "xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                            std::to_string(y) + " click 1";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "xdotool failed: %s\n", cmd.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::string program = QUORIN_PROGRAM_PATH;
    int delay = 250;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--program") == 0) program = argv[i + 1];
        if (std::strcmp(argv[i], "--delay") == 0) delay = std::atoi(argv[i + 1]);
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display: run it under xvfb-run -a\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    CScopedConfigHome home;
    std::filesystem::create_directories(home.Path() + "/RororuR");
    std::ofstream(home.Path() + "/RororuR/settings") << "Chinese=0\n";
    CSimProcess sim({"--delay", std::to_string(delay)}, 7);
    if (!sim.Start()) return 2;
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    envText.emplace_back("QT_QPA_PLATFORM=xcb");
    std::vector<char*> envp;
    for (std::string& s : envText) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<char*> args = {program.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), envp.data()) != 0) return 2;

    xcb_window_t window = XCB_WINDOW_NONE;
    for (int i = 0; i < 200 && window == XCB_WINDOW_NONE; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window = FindWindow(c, root);
    }
    if (window == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "the window did not appear\n");
        kill(pid, SIGKILL);
        return 2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    CPinger pinger(c, root, window);
    std::printf("program %s, the radio answers %d ms late\n", program.c_str(), delay);
    std::printf("| operation | commands | pings | longest answer (ms) | median (ms) |\n|---|---|---|---|---|\n");

    // The buttons in window coordinates (column 3 of the layout), each with its commands.
    struct Op {
        const char* name;
        int y;
        size_t commands;
    };
    const Op ops[] = {{"Connect", 251, 1}, {"Read", 292, 16}, {"Write", 333, 12}};
    for (const Op& op : ops) {
        const size_t before = sim.Commands().size();
        ClickAt(window, 492, op.y);
        std::vector<double> answers;
        // Until the radio has had every command and answered the last, and a little after.
        const auto end = Clock::now() + std::chrono::milliseconds(static_cast<long>(op.commands) * (delay + 40) + 1500);
        while (Clock::now() < end) {
            answers.push_back(pinger.Ping());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const size_t sent = sim.Commands().size() - before;
        std::vector<double> sorted = answers;
        std::sort(sorted.begin(), sorted.end());
        const double longest = sorted.empty() ? -1 : (sorted.front() < 0 ? 30000 : sorted.back());
        std::printf("| %s | %zu | %zu | %.1f | %.2f |\n", op.name, sent, answers.size(), longest,
                    sorted.empty() ? -1 : sorted[sorted.size() / 2]);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    xcb_disconnect(c);
    return 0;
}
