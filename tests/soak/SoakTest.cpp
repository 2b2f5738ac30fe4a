// The real windows on the offscreen platform under a long stream of random user events, while
// the data folder changes underneath. After every event: nothing crashed or hung, every error box
// carried an error the program knows, Panel7 and Panel8 show the quiz's counts, and the Ok button
// agrees with where the quiz stands.
//
// TIKVARA_SOAK_SEED and TIKVARA_SOAK_EVENTS replay a run (default: a fresh seed, 100000 events).
#include "DataFolderChurn.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Watchdog.h"
#include "qtshared/ErrorBox.h"
#include "quiz/Quiz.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>

#include "CaptionPanel.h"

namespace {

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

std::string Mark(std::int32_t right, std::int32_t answered) {
    if (right == answered) {
        return "12";
    }
    return std::to_string(static_cast<long long>(std::nearbyint(right * 12.0 / answered)));
}

// The texts an error box may carry: the quiz's own errors (a question line past the reader's
// bound among them), the picture errors and the C library's descriptions of failed reads, each
// with the box's full stop.
bool IsKnownError(const QString& shown) {
    const std::string text = shown.toStdString();
    static const std::set<std::string> systemTexts = [] {
        std::set<std::string> texts;
        for (int error = 1; error < 134; ++error) {
            texts.insert(std::string(std::strerror(error)) + ".");
        }
        return texts;
    }();
    return (text.starts_with("'") && text.ends_with("' is not a valid integer value.")) ||
           text == "Division by zero." || text == "Integer overflow." ||
           text == "The question line is longer than 16 MiB." || text.starts_with("JPEG error #") ||
           text.starts_with("Cannot open file \"") || systemTexts.contains(text);
}

struct TFigures {
    long menus = 0, levels = 0, starts = 0, taps = 0, oks = 0, abouts = 0, changes = 0;
    long errors = 0, marks = 0;
};

class TSoak {
public:
    TSoak(std::uint64_t seed, std::string replay);
    // False with a message on the first broken rule.
    bool Run(std::uint64_t events);
    const TFigures& Figures() const { return figures; }

private:
    void Event();
    bool Check(std::string& broken);
    QString Caption(int panel) const { return panels[panel]->Caption(); }

    std::mt19937_64 random;
    TDataFolderChurn churn;
    TForm1 form1;
    TForm3 form3{form1};
    std::array<QMenu*, 5> menus{};
    std::array<QAction*, 13> levels{};
    QAction* start = nullptr;
    QAction* about = nullptr;
    std::array<QWidget*, 49> tiles{};
    QPushButton* ok = nullptr;
    std::array<TCaptionPanel*, 9> panels{};
    TWatchdog watchdog;
    TFigures figures;

    std::vector<QString> errors;
    std::size_t errorsChecked = 0;
    bool started = false;
    std::string last;  // what the last event was, for a failing run's message
    TQuizState before; // the quiz before the last event
    bool okBefore = false;
    enum class TCounted { None, Tap, Answer } counted = TCounted::None;
};

TSoak::TSoak(std::uint64_t seed, std::string replay)
    : random(seed), churn(TIKVARA_SAMPLE_DATA, random),
      watchdog(std::chrono::seconds(20), std::move(replay)) {
    TErrorBox::SetPresenter(
        [this](const QString&, const QString& text) { errors.push_back(text); });
    form1.SetWorkWindow(&form3);
    form1.show();
    // The start-up's 11 timer ticks, without waiting 3.3 s for them.
    for (int tick = 0; tick < 11; ++tick) {
        form1.Timer1Timer();
    }
    QApplication::processEvents();
    for (int operation = 1; operation <= 4; ++operation) {
        menus[operation] = form3.findChild<QMenu*>(QStringLiteral("N%1").arg(operation));
        for (int level = 1; level <= 3; ++level) {
            levels[operation * 3 + level - 3] =
                form3.findChild<QAction*>(QStringLiteral("N%1%2").arg(level).arg(operation));
        }
    }
    start = form3.findChild<QAction*>(QStringLiteral("N5"));
    about = form3.findChild<QAction*>(QStringLiteral("N6"));
    for (int cell = 25; cell <= 48; ++cell) {
        tiles[cell] = form3.findChild<QWidget*>(QStringLiteral("Image%1").arg(cell));
    }
    ok = form3.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    for (int panel : {1, 2, 4, 5, 6, 7, 8}) {
        panels[panel] = form3.findChild<TCaptionPanel*>(QStringLiteral("Panel%1").arg(panel));
    }
}

void TSoak::Event() {
    const std::uint64_t draw = random() % 100;
    counted = TCounted::None;
    if (draw < 10) {
        // An opening runs aboutToShow, as the mouse, the keyboard or a slide along the bar would;
        // half of the openings end in a choice of level, the others are closed again.
        const int operation = 1 + static_cast<int>(random() % 4);
        QMenu* menu = menus[operation];
        menu->popup(form3.mapToGlobal(QPoint(10, 10)));
        ++figures.menus;
        last = "opening " + menu->title().toStdString();
        if (random() % 2 == 0) {
            QAction* level = levels[operation * 3 + static_cast<int>(random() % 3) - 2];
            menu->hide();
            level->trigger();
            ++figures.levels;
            last += ", choosing " + level->text().toStdString();
        } else {
            menu->hide();
        }
    } else if (draw < 18) {
        start->trigger(); // a disabled item runs nothing
        started = started || start->isEnabled();
        ++figures.starts;
        last = "Start";
    } else if (draw < 58) {
        const int cell = 25 + static_cast<int>(random() % 24);
        if (random() % 20 == 0) {
            // Pressed on the tile and released outside it: no tap.
            QTest::mousePress(tiles[cell], Qt::LeftButton, {}, QPoint(20, 20));
            QTest::mouseRelease(tiles[cell], Qt::LeftButton, {}, QPoint(60, 20));
            last = "press on Image" + std::to_string(cell) + " and release outside";
        } else {
            QTest::mouseClick(tiles[cell], Qt::LeftButton, {}, QPoint(20, 20));
            counted = TCounted::Tap;
            last = "tap on Image" + std::to_string(cell);
        }
        ++figures.taps;
    } else if (draw < 84) {
        QTest::mouseClick(ok, Qt::LeftButton); // a disabled button takes no click
        counted = TCounted::Answer;
        ++figures.oks;
        last = "Ok";
    } else if (draw < 85) {
        about->trigger();
        ++figures.abouts;
        last = "About";
    } else {
        last = "data folder: " + churn.Change();
        ++figures.changes;
    }
    // Lets the cells paint, which is when pictures decode.
    QApplication::processEvents();
}

bool TSoak::Check(std::string& broken) {
    const TQuizState& s = form3.Quiz().State();
    const bool enabled = ok->isEnabled();
    for (; errorsChecked < errors.size(); ++errorsChecked) {
        ++figures.errors;
        if (!IsKnownError(errors[errorsChecked])) {
            broken = "an error box with an unknown error: " + errors[errorsChecked].toStdString();
            return false;
        }
    }
    const QString right =
        started ? QStringLiteral("Верно %1").arg(s.RightCount) : QStringLiteral("Верно ");
    const QString wrong =
        started ? QStringLiteral("Неверно %1").arg(s.WrongCount) : QStringLiteral("Неверно");
    if (Caption(7) != right || Caption(8) != wrong) {
        broken = "Panel7 and Panel8 show \"" + Caption(7).toStdString() + "\" and \"" +
                 Caption(8).toStdString() + "\", the quiz counts " + std::to_string(s.RightCount) +
                 " right and " + std::to_string(s.WrongCount) + " wrong";
        return false;
    }
    if (s.RightCount + s.WrongCount > s.AnsweredCount) {
        broken = "more answers judged than given";
        return false;
    }
    if (enabled && (!started || !Caption(1).isEmpty())) {
        broken = "Ok is enabled with no run under way";
        return false;
    }
    if (!Caption(1).isEmpty() &&
        (enabled || Caption(1).toStdString() != Mark(s.RightCount, s.AnsweredCount))) {
        broken = "Panel1 shows the mark \"" + Caption(1).toStdString() + "\" for " +
                 std::to_string(s.RightCount) + " right of " + std::to_string(s.AnsweredCount) +
                 (enabled ? ", with Ok enabled" : "");
        return false;
    }
    const std::int32_t taps = s.TapCount - before.TapCount;
    const std::int32_t answers = s.AnsweredCount - before.AnsweredCount;
    if (counted == TCounted::Tap && taps != (okBefore ? 1 : 0)) {
        broken = "a tap counted " + std::to_string(taps) + " with Ok " +
                 (okBefore ? "enabled" : "disabled");
        return false;
    }
    if (counted == TCounted::Answer && answers != (okBefore ? 1 : 0)) {
        broken = "an Ok click counted " + std::to_string(answers) + " answers with Ok " +
                 (okBefore ? "enabled" : "disabled");
        return false;
    }
    if (okBefore && !enabled && counted == TCounted::Answer && !Caption(1).isEmpty()) {
        ++figures.marks;
    }
    return true;
}

bool TSoak::Run(std::uint64_t events) {
    std::string broken;
    for (std::uint64_t event = 0; event < events; ++event) {
        before = form3.Quiz().State();
        okBefore = ok->isEnabled();
        Event();
        watchdog.Beat(static_cast<long>(event));
        if (!Check(broken)) {
            std::fprintf(stderr, "soak: event %llu (%s): %s\n",
                         static_cast<unsigned long long>(event), last.c_str(), broken.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

// The offscreen platform cannot grab the keyboard or raise a window for an open menu, and says
// so at every opening.
QtMessageHandler standardMessages = nullptr;

void DropOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QStringLiteral("This plugin does not support"))) {
        return;
    }
    if (standardMessages != nullptr) {
        standardMessages(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    const std::uint64_t seed = FromEnvironment("TIKVARA_SOAK_SEED", std::random_device{}());
    const std::uint64_t events = FromEnvironment("TIKVARA_SOAK_EVENTS", 100000);
    const std::string replay = "replay with TIKVARA_SOAK_SEED=" + std::to_string(seed) +
                               " TIKVARA_SOAK_EVENTS=" + std::to_string(events);
    std::printf("soak: seed %llu, %llu events (%s)\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(events), replay.c_str());
    std::fflush(stdout);

    standardMessages = qInstallMessageHandler(DropOffscreenNotices);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const auto began = std::chrono::steady_clock::now();
    TSoak soak(seed, replay);
    const bool passed = soak.Run(events);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const TFigures& f = soak.Figures();
    std::printf("soak: %s after %.1f s: %ld menu openings (%ld level choices), %ld Start, "
                "%ld taps, %ld Ok, %ld About, %ld data folder changes, %ld error boxes, "
                "%ld runs marked\n",
                passed ? "passed" : "FAILED", seconds, f.menus, f.levels, f.starts, f.taps, f.oks,
                f.abouts, f.changes, f.errors, f.marks);
    if (!passed) {
        std::printf("soak: %s\n", replay.c_str());
    }
    return passed ? 0 : 1;
}
