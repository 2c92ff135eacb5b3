// The bare Qt 6 Widgets window that the start-up benchmark compares the program with: one
// widget of the main window's size (588 x 489), painted once: filled, with the program's
// title in the middle. BARE_WINDOW_FACE=program draws it as the program's first row does
// (title in the bold 13 px face, the menu captions in the regular 12 px face of the CJK family
// that kit/qt maps the skin's font to); otherwise it is drawn in Qt's default font (whose
// fallback picks its own CJK face). Like the program under QUORIN_EXIT_AFTER_FIRST_FRAME=1,
// it writes "first-frame <CLOCK_MONOTONIC nanoseconds>" to standard output right after its
// first frame and quits; with BARE_WINDOW_STAY=1 it stays open (for counting idle wake-ups).
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool IsSet(const char* name, const char* value) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, value) == 0;
}

class CBareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
        const QString title = QString::fromUtf8("璞拓外置电台配置工具-V001.02.00");
        if (IsSet("BARE_WINDOW_FACE", "program")) {
            QFont face(QStringLiteral("Noto Sans CJK SC"));
            face.setStyleStrategy(QFont::PreferAntialias);
            face.setPixelSize(13);
            face.setBold(true);
            painter.setFont(face);
            painter.drawText(QRect(0, 0, width(), 30), Qt::AlignCenter, title);
            face.setPixelSize(12);
            face.setBold(false);
            painter.setFont(face);
            painter.drawText(QRect(0, 30, width(), 30), Qt::AlignCenter, QString::fromUtf8("文件  语言  帮助"));
        } else {
            painter.drawText(rect(), Qt::AlignCenter, title);
        }
        if (m_bPainted) return;
        m_bPainted = true;
        if (IsSet("BARE_WINDOW_STAY", "1")) return;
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
