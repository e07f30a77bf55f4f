// What the window's busiest interactions cost, in-process on the offscreen platform: one keystroke in a
// stall price box (filter, change cascade, sale row and profit update), a click on the crafting page's
// button and on the jade page's button, and beside them a plain QLineEdit with no handlers, typed into the
// same way in the same run. Every operation is timed on its own; the summary gives the medians and the
// ratio to the plain box, the figure that stays meaningful on a noisy machine.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Unit1.h"
#include "forms/edit.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kKeystrokeGoalMicros = 20.0;
constexpr double kKeystrokeRatioGoal = 3.0;

// Every timed operation of every repetition, by benchmark name, for the summary.
std::map<std::string, std::vector<double>>& samples() {
    static std::map<std::string, std::vector<double>> all;
    return all;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Times each operation on its own (manual time), so that the untimed preparation of the next one, such
// as choosing new inputs, stays out of the figure.
void timeEach(benchmark::State& state, const std::string& name, const std::function<void()>& prepare,
              const std::function<void()>& operation) {
    std::vector<double>& mine = samples()[name];
    std::vector<double> thisRun;
    for (auto _ : state) {
        prepare();
        const Clock::time_point start = Clock::now();
        operation();
        const Clock::time_point end = Clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        thisRun.push_back(seconds * 1e6);
    }
    state.counters["median_us"] = median(thisRun);
    mine.insert(mine.end(), thisRun.begin(), thisRun.end());
}

// The box holds "3"; a keystroke types "7" behind it or takes it away again with Backspace, so that every
// keystroke really changes the text. With `painted`, the repaint that the change asks for is part of it.
void keystroke(QLineEdit& box, bool painted) {
    if (box.text().size() == 1)
        QTest::keyClick(&box, Qt::Key_7);
    else
        QTest::keyClick(&box, Qt::Key_Backspace);
    if (painted)
        QCoreApplication::processEvents();
}

void startTyping(QLineEdit& box) {
    box.setFocus();
    box.setText(QStringLiteral("3"));
    box.end(false);
}

struct Window {
    TForm1 form;
    QLineEdit plain;

    Window() {
        form.show();
        plain.setFixedSize(80, 21);
        plain.show();
        if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&plain))
            throw std::runtime_error("the windows were not exposed");
        // A buying price, so that every keystroke in the selling price also writes the profit.
        edit("Edit20")->setText(QStringLiteral("1"));
    }

    forms::Edit* edit(const char* name) { return form.findChild<forms::Edit*>(QString::fromLatin1(name)); }
    QPushButton* button(const char* name) { return form.findChild<QPushButton*>(QString::fromLatin1(name)); }
    void showPage(int index) {
        form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(index);
    }
};

Window* window = nullptr;

void registerKeystroke(const std::string& name, const char* boxName, bool painted) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [name, boxName, painted](benchmark::State& state) {
                                     QLineEdit* box =
                                         boxName == nullptr ? &window->plain : window->edit(boxName);
                                     if (boxName != nullptr)
                                         window->showPage(1);
                                     box->activateWindow();
                                     startTyping(*box);
                                     timeEach(
                                         state, name, [] {}, [box, painted] { keystroke(*box, painted); });
                                     state.SetLabel("per keystroke");
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

// A click on a page's button; between clicks one input flips between two values (untimed), so that each
// click computes and writes a different result.
void registerClick(const std::string& name, int page, const char* buttonName, const char* inputName,
                   QString first, QString second) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& state) {
                                     window->showPage(page);
                                     QPushButton* button = window->button(buttonName);
                                     forms::Edit* input = window->edit(inputName);
                                     bool flip = false;
                                     timeEach(
                                         state, name,
                                         [&] {
                                             flip = !flip;
                                             input->setText(flip ? first : second);
                                         },
                                         [button] { button->click(); });
                                     state.SetLabel("per click");
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

// Repetitions interleaved at random, so that a slow spell of the machine falls on every benchmark alike;
// flags given on the command line win.
std::vector<char*> withDefaults(int argc, char** argv, std::vector<std::string>& storage) {
    const std::vector<std::pair<std::string, std::string>> defaults{
        {"--benchmark_repetitions", "5"},
        {"--benchmark_enable_random_interleaving", "true"},
        {"--benchmark_min_time", "0.2"},
        {"--benchmark_report_aggregates_only", "true"},
    };
    std::vector<char*> args(argv, argv + argc);
    for (const auto& [flag, value] : defaults) {
        const bool given = std::any_of(args.begin(), args.end(), [&flag](const char* arg) {
            return std::string(arg).rfind(flag + "=", 0) == 0;
        });
        if (!given)
            storage.push_back(flag + "=" + value);
    }
    for (std::string& extra : storage)
        args.push_back(extra.data());
    return args;
}

void printSummary() {
    const auto micros = [](const char* name) { return median(samples()[name]); };
    const double stall = micros("keystroke/stall_Edit9");
    const double copper = micros("keystroke/stall_Edit13");
    const double plain = micros("keystroke/plain_QLineEdit");
    if (plain <= 0.0)
        return;
    const auto verdict = [](bool met) { return met ? "met" : "NOT MET"; };
    std::printf("\nSummary: medians of every timed operation in this run\n");
    std::printf("  keystroke, plain QLineEdit (no handlers)   %8.2f us\n", plain);
    for (const auto& [label, value] :
         {std::pair{"Edit9 (brick)", stall}, std::pair{"Edit13 (copper)", copper}}) {
        if (value <= 0.0)
            continue;
        std::printf("  keystroke, stall %-16s          %8.2f us   goal <= %.0f us: %s\n", label, value,
                    kKeystrokeGoalMicros, verdict(value <= kKeystrokeGoalMicros));
        std::printf("    ratio to the plain QLineEdit             %8.2f x    goal <= %.0f x:  %s\n",
                    value / plain, kKeystrokeRatioGoal, verdict(value / plain <= kKeystrokeRatioGoal));
    }
    const double plainPainted = micros("keystroke_painted/plain_QLineEdit");
    const double stallPainted = micros("keystroke_painted/stall_Edit9");
    if (plainPainted > 0.0 && stallPainted > 0.0)
        std::printf("  with the repaint: stall Edit9 %.2f us, plain %.2f us, ratio %.2f x\n", stallPainted,
                    plainPainted, stallPainted / plainPainted);
    for (const char* name : {"click/crafting_Button1", "click/jade_btn1"}) {
        if (const double value = micros(name); value > 0.0)
            std::printf("  %-40s %8.2f us\n", name, value);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Window shown;
    window = &shown;

    registerKeystroke("keystroke/plain_QLineEdit", nullptr, false);
    registerKeystroke("keystroke/stall_Edit9", "Edit9", false);
    registerKeystroke("keystroke/stall_Edit13", "Edit13", false);
    registerKeystroke("keystroke_painted/plain_QLineEdit", nullptr, true);
    registerKeystroke("keystroke_painted/stall_Edit9", "Edit9", true);
    registerClick("click/crafting_Button1", 0, "Button1", "Edit7", QStringLiteral("0"), QStringLiteral("50"));
    registerClick("click/jade_btn1", 3, "btn1", "Edit41", QStringLiteral("9.1"), QStringLiteral("9.2"));

    std::vector<std::string> storage;
    std::vector<char*> args = withDefaults(argc, argv, storage);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
