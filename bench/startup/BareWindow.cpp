// The bare Qt 6 Widgets window that the start-up benchmark compares the program with: one
// widget of the main window's size (588 x 489), painted once: filled, with one line of text in
// Qt's default font (a window without text would not load the fonts at all). Like the program under
// QUORIN_EXIT_AFTER_FIRST_FRAME=1, it writes "first-frame <CLOCK_MONOTONIC nanoseconds>" to
// standard output right after its first frame and quits; with BARE_WINDOW_STAY=1 it stays open
// (for counting idle wake-ups).
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

class CBareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Bare window"));
        if (m_bPainted) return;
        m_bPainted = true;
        const char* stay = std::getenv("BARE_WINDOW_STAY");
        if (stay && std::strcmp(stay, "1") == 0) return;
        // Runs once this paint has returned and the frame was flushed.
        QMetaObject::invokeMethod(
            this,
            [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                QApplication::quit();
            },
            Qt::QueuedConnection);
    }

private:
    bool m_bPainted = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CBareWindow window;
    window.setFixedSize(588, 489);
    window.show();
    return QApplication::exec();
}
