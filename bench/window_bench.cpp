// The window on large runs: a click on "Générer" until the output is shown,
// against brelvane-cli writing the same class to a file; the memory that the
// click adds at its peak; the toggle, and Ctrl+A then Ctrl+C in the output box,
// with and without the paste that writes the copied text.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench_inputs.h"
#include "brelvane/brelvane.h"
#include "memo_text.h"
#include "process_run.h"
#include "run_application.h"
#include "tapplication.h"
#include "tmemo.h"
#include "toutputmemo.h"
#include "unit1.h"

namespace brelvane::bench {
namespace {

// One application for every window benchmark, on the offscreen platform and
// set up as the program sets it up. It lives until the process ends: the
// toolkit must outlive every static of its own.
QApplication &Toolkit() {
    static int argumentCount = 1;
    static char name[] = "brelvane_bench";
    static char *arguments[] = {name, nullptr};
    static QApplication *toolkit = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto *application = new QApplication(argumentCount, arguments);
        ui::SetUpApplication(*application);
        return application;
    }();
    static ui::TApplication *application = new ui::TApplication;
    ui::Application = application;
    return *toolkit;
}

QString TypedDeclarations(std::size_t members) {
    return ui::ToMemoText(MakeRealisticDeclarations(members));
}

// A window with `members` declarations typed and generated twice, as a user
// who clicks again finds it: the output box hands the run the memory of the
// text it showed before, which the second click gave it.
std::unique_ptr<ui::TForm1> GeneratedWindow(std::size_t members) {
    Toolkit();
    auto form = std::make_unique<ui::TForm1>();
    form->show();
    form->Memo1->setPlainText(TypedDeclarations(members));
    for (int click = 0; click < 2; ++click) {
        form->Button1->click();
        QCoreApplication::processEvents();
    }
    return form;
}

void BM_WindowClickToShown(benchmark::State &state) {
    const auto members = static_cast<std::size_t>(state.range(0));
    const std::unique_ptr<ui::TForm1> form = GeneratedWindow(members);
    const QString typed = TypedDeclarations(members);
    for (auto _ : state) {
        state.PauseTiming();
        form->Memo1->setPlainText(typed);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form->Button1->click();
        QCoreApplication::processEvents();
    }
}

// The declarations file of `members` members, written once into
// $BRELVANE_BENCH_DIR or a temporary folder.
std::string DeclarationsFile(std::size_t members) {
    const char *named = std::getenv("BRELVANE_BENCH_DIR");
    const std::filesystem::path folder =
        named ? std::filesystem::path(named) : std::filesystem::temp_directory_path();
    const std::filesystem::path file =
        folder / ("window-declarations-" + std::to_string(members) + ".txt");
    if (!std::filesystem::exists(file))
        std::ofstream(file, std::ios::binary) << EncodeUtf8(MakeRealisticDeclarations(members));
    return file.string();
}

void BM_CliToFile(benchmark::State &state) {
    const std::string declarations = DeclarationsFile(static_cast<std::size_t>(state.range(0)));
    const std::string output = declarations + ".h";
    for (auto _ : state) {
        if (RunProgram({BRELVANE_CLI_PATH, "--class", "TSample", "-o", output, declarations}) !=
            0) {
            state.SkipWithError("brelvane-cli failed");
            break;
        }
    }
    std::filesystem::remove(output);
}

// A figure of /proc/self/status, in kB.
long StatusKilobytes(const char *field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return -1;
}

// The memory that the first click of a new window adds at its peak, the
// declarations already typed, over the UTF-16 size of the output; and how
// long that first click takes, its memory all new.
void BM_WindowClickPeakMemory(benchmark::State &state) {
    const auto members = static_cast<std::size_t>(state.range(0));
    Toolkit();
    double ratio = 0;
    double firstClick = 0;
    for (auto _ : state) {
        ui::TForm1 form;
        form.show();
        form.Memo1->setPlainText(TypedDeclarations(members));
        QCoreApplication::processEvents();
        malloc_trim(0);
        // Writing 5 sets the peak back to what the process holds now.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKilobytes("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        form.Button1->click();
        QCoreApplication::processEvents();
        firstClick =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long peak = StatusKilobytes("VmHWM");
        const double outputBytes = 2.0 * static_cast<double>(form.Memo2->toPlainText().size());
        ratio = static_cast<double>(peak - before) * 1024 / outputBytes;
    }
    state.counters["peak_ratio"] = ratio;
    state.counters["first_click_s"] = firstClick;
}

void BM_WindowToggle(benchmark::State &state) {
    const std::unique_ptr<ui::TForm1> form =
        GeneratedWindow(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        form->Button2->click();
        QCoreApplication::processEvents();
    }
}

void PressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

void BM_WindowSelectAllAndCopy(benchmark::State &state) {
    const std::unique_ptr<ui::TForm1> form =
        GeneratedWindow(static_cast<std::size_t>(state.range(0)));
    form->Memo2->setFocus(Qt::TabFocusReason);
    for (auto _ : state) {
        PressKey(form->Memo2, Qt::Key_A, Qt::ControlModifier);
        PressKey(form->Memo2, Qt::Key_C, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
}

// The large sizes a few times each: one click at 200,000 members takes a second.
// The same, then the copied text read back from the clipboard as a paste
// reads it: the text is written only then.
void BM_WindowCopyAndPaste(benchmark::State &state) {
    const std::unique_ptr<ui::TForm1> form =
        GeneratedWindow(static_cast<std::size_t>(state.range(0)));
    form->Memo2->setFocus(Qt::TabFocusReason);
    for (auto _ : state) {
        PressKey(form->Memo2, Qt::Key_A, Qt::ControlModifier);
        PressKey(form->Memo2, Qt::Key_C, Qt::ControlModifier);
        benchmark::DoNotOptimize(QGuiApplication::clipboard()->text().size());
    }
}

BENCHMARK(BM_WindowClickToShown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_WindowClickToShown)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CliToFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_CliToFile)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowClickPeakMemory)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowToggle)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_WindowSelectAllAndCopy)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowCopyAndPaste)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace brelvane::bench
