// The teacher's window on the folders a school has, offscreen: how long the event loop is ever
// busy at a time, which no view may make longer than 0.2 s. teacher-stall KIND FOLDER OUT.json
// makes FOLDER and writes Google Benchmark's JSON:
//   open      a task file of 1.5 M questions (13.5 MB): Teacher/Open, from the folder opened to
//             its check shown, with the peak resident memory as peak_rss_kib, and
//             Teacher/OpenStall, the longest the event loop was busy meanwhile;
//   findings  a task file of about 1 MB of faulty lines (115 k findings), typed in for six
//             seconds, with pauses in which its check comes back: Teacher/FindingsStall, the
//             longest busy stretch;
//   photos    nine progressive photos of 48 MP, the addition file typed in for six seconds:
//             Teacher/PhotosStall.
#include "OwnMemory.h"
#include "tests/support/JpegWriter.h"
#include "tools/teacher/FindingsModel.h"
#include "tools/teacher/LessonsModel.h"
#include "tools/teacher/TaskEditor.h"
#include "tools/teacher/TeacherWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kHeartbeatMs = 5;
constexpr int kKeyEveryMs = 150;
// After so many keys the teacher stops for a while, long enough for the check to come back.
constexpr int kKeysInBurst = 5;
constexpr int kPauseMs = 1500;
constexpr int kTypingMs = 6000;

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void MakeFolder(const std::string& kind, const fs::path& folder) {
    std::string bytes = "\xB9"
                        "1\r\n";
    if (kind == "open") {
        for (int i = 0; i < 1'500'000; ++i) {
            bytes += "12+3=15\r\n";
        }
    } else if (kind == "findings") {
        while (bytes.size() < 1'000'000) {
            bytes += "1+x=\r\n"; // a finding on every line
        }
    } else {
        bytes += "1+1=2\r\n2+2=4\r\n";
    }
    Write(folder / "ris/slog.plv", bytes);
    const int photos = kind == "photos" ? 9 : 1;
    for (int n = 1; n <= photos; ++n) {
        const int side = kind == "photos" ? 0 : 41;
        const TJpegSettings settings{.width = side == 0 ? 8000 : side,
                                     .height = side == 0 ? 6000 : side,
                                     .quality = 75,
                                     .progressive = kind == "photos"};
        Write(folder / ("ris/" + std::to_string(n) + ".jpg"),
              EncodeJpeg(settings, [n](int x, int y) {
                  return TRgb{(x / 16 + n * 20) % 256, (y / 16) % 256, (x + y) / 32 % 256};
              }));
    }
    Write(folder / "ris/icon.jpg", SolidJpeg(41, 41, {0, 0, 200}));
}

// The longest gap between the heartbeats of the event loop while it runs for ms.
double LongestStall(int ms, const std::function<void()>& during = {}) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last - kHeartbeatMs);
        last = now;
    });
    heartbeat.start(kHeartbeatMs);
    QTimer keys;
    int pressed = 0;
    if (during) {
        QObject::connect(&keys, &QTimer::timeout, [&] {
            during();
            keys.setInterval(++pressed % kKeysInBurst == 0 ? kPauseMs : kKeyEveryMs);
        });
        keys.start(kKeyEveryMs);
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return static_cast<double>(longest) / 1000;
}

std::string Entry(const std::string& name, double seconds, long peakKib = -1) {
    std::string entry = R"({"run_name": ")" + name +
                        R"(", "run_type": "iteration", "repetition_index": 0, "real_time": )" +
                        std::to_string(seconds) + R"(, "time_unit": "s")";
    if (peakKib >= 0) {
        entry += R"(, "peak_rss_kib": )" + std::to_string(peakKib);
    }
    return entry + "}";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: teacher-stall open|findings|photos FOLDER OUT.json\n";
        return 2;
    }
    const std::string kind = argv[1];
    const fs::path folder = argv[2];
    MakeFolder(kind, folder);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TTeacherWindow window("/nonexistent/tikvara");
    window.SetAsk([](const QString&, const QStringList&) { return -1; });
    window.show();
    std::string json = R"({"benchmarks": [)";
    if (kind == "open") {
        QElapsedTimer clock;
        clock.start();
        bool checked = false;
        QObject::connect(&window.Model(), &TLessonsModel::FolderChecked, [&] { checked = true; });
        double stall = 0;
        QTimer::singleShot(0, [&] { window.OpenFolder(folder); });
        while (!checked) {
            stall = std::max(stall, LongestStall(100));
        }
        const double seconds = static_cast<double>(clock.elapsed()) / 1000;
        json += Entry("Teacher/Open", seconds, StatusKib("VmHWM")) + "," +
                Entry("Teacher/OpenStall", stall);
        int questions = 0;
        for (const TCheckedLevel& level : window.Model().CheckedFolder().front().levels) {
            questions += level.questions;
        }
        std::cerr << "open: " << seconds << " s, peak " << StatusKib("VmHWM") / 1024
                  << " MiB, longest stall " << stall << " s, questions checked " << questions
                  << ", findings " << window.Model().FolderFindings()->Count() << "\n";
    } else {
        window.OpenFolder(folder);
        window.Tabs()->setCurrentWidget(window.Editor(0));
        QPlainTextEdit& text = *window.Editor(0)->Text();
        int checks = 0;
        QObject::connect(&window.Model(), &TLessonsModel::FindingsChanged, [&] { ++checks; });
        int typed = 0;
        const double stall = LongestStall(kTypingMs, [&] {
            QTextCursor cursor(text.document()->findBlockByNumber(1));
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertText(++typed % 2 == 1 ? "1" : "");
            if (typed % 2 == 0) {
                cursor.deletePreviousChar();
            }
        });
        const std::string name =
            kind == "findings" ? "Teacher/FindingsStall" : "Teacher/PhotosStall";
        json += Entry(name, stall);
        window.Model().FinishChecks();
        std::cerr << kind << ": longest stall while typing " << stall << " s, findings "
                  << window.Model().Findings(0)->Count() << ", checks shown while typing " << checks
                  << "\n";
    }
    std::ofstream(argv[3]) << json << "]}\n";
    return 0;
}
