// What one layout pass of the panel chrome costs in text measurement: a
// single painted-text measure, the stale caption fit, the title fit of a
// roomy bar, and the shrink loop of a bar squeezed to its least height.
#include "design_system/components/panels/panelchromefit.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/tokens/fernlospacing.h"
#include "design_system/tokens/fernlotypography.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

const QString kTitle = u"Boiler house north wing condensate return pressure"_s;

TextEnvironment benchEnvironment() { return {QFont(u"Inter"_s), false}; }

void BM_PaintedTextOneLine(benchmark::State &state)
{
    const TextEnvironment env = benchEnvironment();
    const QFont font = FernloTypography::scaled(1.0).labelSmall.font();
    for (auto _ : state) {
        auto painter = paintedTextPainter(env, font, kTitle, 1);
        painter->layout(180);
        benchmark::DoNotOptimize(painter->height());
    }
}
BENCHMARK(BM_PaintedTextOneLine)->Unit(benchmark::kMicrosecond);

void BM_CaptionFit(benchmark::State &state)
{
    const TextEnvironment env = benchEnvironment();
    const FernloTextStyle caption = FernloTypography::scaled(1.0).micro;
    const QDateTime now(QDate(2025, 3, 4), QTime(14, 5));
    const QDateTime time(QDate(2025, 3, 4), QTime(9, 5));
    const double width = state.range(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(fitCaption(env, caption, time, now, width));
}
// Wide: the first form fits; narrow: all four forms are laid out.
BENCHMARK(BM_CaptionFit)->Arg(240)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_TitleFit(benchmark::State &state)
{
    const TextEnvironment env = benchEnvironment();
    const FernloTextStyle title = FernloTypography::scaled(1.0).labelSmall;
    const double height = state.range(0);
    const double width = PanelTitleBarMetrics::titleWidthOf(FernloSpacing::standard(), false, true, 220);
    for (auto _ : state) {
        const PanelTitleBarFit fit = fitTitleBar(
            PanelTitleBarForm::standard, 1.0,
            [&](int lines, std::optional<double> scaler) {
                return measureTitle(env, title, false, kTitle, lines, width, scaler);
            },
            36, title.fontSize, height, 14, 11);
        benchmark::DoNotOptimize(fit);
    }
}
// 160: two lines and the caption fit; 44: one line without the caption.
BENCHMARK(BM_TitleFit)->Arg(160)->Arg(44)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerDesignSystemFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
