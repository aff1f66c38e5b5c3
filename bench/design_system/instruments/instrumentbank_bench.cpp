// The instrument bank: a 12-row bank on a 260-px panel (dark theme, warm
// measurement memo). A fit is what a new set of readings or a new size
// costs before painting: the height choice and every row's fit. A relayout
// adds the placed texts of every row; a paint draws them. A glide step is
// one frame of a bank band's pointer glide, run by Qt's animation clock
// moved by hand. Counters: the bank's text relayouts (each one repaints the
// texts) over a whole 250 ms glide, which must be 0.
#include "design_system/components/instruments/instrumentbanditem.h"
#include "design_system/components/instruments/instrumentbankitem.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

constexpr double kBankBenchWidth = 260;

InstrumentReading bankBenchReading(int i, double value)
{
    const QList<InstrumentSegment> segments = {
        {{0, 20, QColor(0xD6, 0x35, 0x28)}, InstrumentFamily::alarm},
        {{20, 80, QColor(0x22, 0xC5, 0x5E)}, InstrumentFamily::neutral},
        {{80, 100, QColor(0xD6, 0x35, 0x28)}, InstrumentFamily::alarm}};
    const bool alarm = value >= 80;
    const int active = value < 20 ? 0 : alarm ? 2 : 1;
    return InstrumentReading(u"Feed pump %1 discharge pressure"_s.arg(i + 1), QString::number(value, 'f', 1),
                             std::nullopt, u" bar"_s, value, alarm ? InstrumentFamily::alarm : InstrumentFamily::neutral,
                             alarm ? InstrumentDirection::high : InstrumentDirection::none, false, false, std::nullopt,
                             true, 0.0, 100.0, segments, active, false, false, false,
                             alarm ? std::optional(u"80"_s) : std::nullopt, false, {});
}

QList<InstrumentReading> bankBenchReadings(double shift)
{
    QList<InstrumentReading> out;
    for (int i = 0; i < 12; ++i)
        out.append(bankBenchReading(i, std::fmod(i * 8.5 + shift, 100)));
    return out;
}

// Qt's animation clock moved only by the benchmark.
class BankBenchDriver : public QAnimationDriver {
public:
    BankBenchDriver() { install(); }
    ~BankBenchDriver() override { uninstall(); }
    void step(qint64 ms)
    {
        QCoreApplication::sendPostedEvents();
        m_elapsed += ms;
        advanceAnimation();
    }
    [[nodiscard]] qint64 elapsed() const override { return m_elapsed; }

protected:
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_elapsed = 0;
};

void BM_BankFit12(benchmark::State &state)
{
    const InstrumentPaintContext context = InstrumentPaintContext::forAppearance(AppearanceMode::dark);
    const QList<InstrumentReading> a = bankBenchReadings(0);
    const QList<InstrumentReading> b = bankBenchReadings(3);
    int i = 0;
    for (auto _ : state) {
        const InstrumentBankResolver resolver(context, (i++ % 2) ? a : b, kBankBenchWidth - 16, 200);
        benchmark::DoNotOptimize(resolver.resolve());
    }
}
BENCHMARK(BM_BankFit12)->Unit(benchmark::kMicrosecond);

void BM_BankRelayout12(benchmark::State &state)
{
    InstrumentBankItem item;
    item.setSize({kBankBenchWidth, 300});
    item.setAvailableHeight(300);
    const QList<InstrumentReading> a = bankBenchReadings(0);
    const QList<InstrumentReading> b = bankBenchReadings(3);
    int i = 0;
    for (auto _ : state)
        item.setReadings((i++ % 2) ? a : b);
    state.counters["pieces"] = double(item.pieces().size());
}
BENCHMARK(BM_BankRelayout12)->Unit(benchmark::kMicrosecond);

void BM_BankPaint12(benchmark::State &state)
{
    InstrumentBankItem item;
    item.setSize({kBankBenchWidth, 300});
    item.setAvailableHeight(300);
    item.setReadings(bankBenchReadings(0));
    QImage image(QSize(int(kBankBenchWidth), 300), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item.paint(&painter);
    }
    state.counters["pixels"] = double(image.width()) * image.height();
}
BENCHMARK(BM_BankPaint12)->Unit(benchmark::kMicrosecond);

void BM_BankGlideStep(benchmark::State &state)
{
    BankBenchDriver driver;
    InstrumentBankItem bank;
    bank.setSize({kBankBenchWidth, 300});
    bank.setAvailableHeight(300);
    QList<InstrumentReading> readings = bankBenchReadings(0);
    bank.setReadings(readings);
    const QRectF box = bank.bandRects().value(0);
    InstrumentBandItem band(&bank);
    band.setGeometry(InstrumentBankItem::bandGeometry());
    band.setPosition(box.topLeft());
    band.setWidth(box.width());
    band.setReading(readings.first());

    int relayouts = 0;
    QObject::connect(&bank, &InstrumentBankItem::layoutChanged, [&] { ++relayouts; });
    const auto glideTo = [&](double value) {
        readings[0] = bankBenchReading(0, value);
        band.setReading(readings.first());
    };

    double target = 60;
    glideTo(target);
    for (auto _ : state) {
        if (!band.isGliding()) {
            state.PauseTiming();
            target = target == 60 ? 30 : 60;
            glideTo(target);
            state.ResumeTiming();
        }
        driver.step(16);
        benchmark::DoNotOptimize(band.displayValue());
    }

    // One whole glide: how often the bank's texts were laid out (and so
    // repainted) while the band moved.
    glideTo(target == 60 ? 30 : 60);
    relayouts = 0;
    int frames = 0;
    while (band.isGliding() && frames < 100) {
        driver.step(16);
        ++frames;
    }
    state.counters["glide_frames"] = frames;
    state.counters["text_repaints"] = relayouts;
}
BENCHMARK(BM_BankGlideStep)->Unit(benchmark::kMicrosecond);

} // namespace
