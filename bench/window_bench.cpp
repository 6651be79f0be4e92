// The window: a click on "Générer" until the output is shown, against the
// output box showing the same text alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include "bench_inputs.h"
#include "memo_text.h"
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

void BM_WindowClickToShown(benchmark::State &state) {
    Toolkit();
    ui::TForm1 form;
    form.show();
    const QString typed = TypedDeclarations(static_cast<std::size_t>(state.range(0)));
    // A first run gives the window's buffers their memory, as after the first click.
    form.Memo1->setPlainText(typed);
    form.Button1->click();
    for (auto _ : state) {
        state.PauseTiming();
        form.Memo1->setPlainText(typed);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form.Button1->click();
        QCoreApplication::processEvents();
    }
}

void BM_WindowSetPlainText(benchmark::State &state) {
    Toolkit();
    ui::TForm1 form;
    form.show();
    form.Memo1->setPlainText(TypedDeclarations(static_cast<std::size_t>(state.range(0))));
    form.Button1->click();
    const QString output = form.Memo2->toPlainText();
    for (auto _ : state) {
        state.PauseTiming();
        form.Memo2->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form.Memo2->setPlainText(output);
        QCoreApplication::processEvents();
    }
}

BENCHMARK(BM_WindowClickToShown)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_WindowSetPlainText)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace brelvane::bench
