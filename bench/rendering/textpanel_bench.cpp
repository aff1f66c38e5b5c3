// The text panel's Markdown: parse, style and lay out a long note, then
// paint one viewport of it, as the panel does when its content arrives and
// when it scrolls.
#include "rendering/panels/textpanel/textpanelcontent.h"
#include "rendering/panels/textpanel/textpaneldocument.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// About `bytes` of plant notes: headings, lists, emphasis, links, inline
// code, quotes and fenced code, repeated.
QString textBenchMarkdown(qsizetype bytes)
{
    // arg() replaces every %1 at once, so heading, link and code of a section carry the same
    // number and no two sections are identical.
    const QString section = u"## Filter %1\n\n"
                            "Start a backwash when the differential pressure passes **0.35 bar** or the run time "
                            "passes *48 h*. See [the runbook](https://ops.example/runbook/%1) and `F%1.dp`.\n\n"
                            "- Never backwash two filters at once.\n- Put the filter to waste for 15 min.\n"
                            "- Log the turbidity before and after.\n\n"
                            "> Check the air scour valve first.\n\n"
                            "```\nF%1.backwash.start()\nF%1.waste(15)\n```\n\n"_s;
    // Size is counted in UTF-8 bytes and checked before each append, so the text reaches at least
    // the requested size and overshoots by less than one section. Zero gives an empty text.
    QString text;
    for (int i = 0; text.toUtf8().size() < bytes; ++i)
        text += section.arg(i);
    return text;
}

const korvo::TextPanelStyleSheet &textBenchSheet()
{
    // Built on first use and then shared, so the benchmarks that lay out text use the same fonts
    // and colours and don't rebuild them in each iteration.
    static const korvo::TextPanelStyleSheet sheet =
        korvo::TextPanelStyleSheet::of(korvo::ds::FernloColors::dark(), korvo::ds::FernloTypography::scaled(1.0));
    return sheet;
}

void BM_TextPanelMarkdownLayout(benchmark::State &state)
{
    // The argument is in KiB: 200 asks for at least 204,800 bytes.
    const QString markdown = textBenchMarkdown(state.range(0) * 1024);
    for (auto _ : state) {
        // A new layout each time makes every iteration parse, style and lay out from nothing. Its
        // destruction is timed as well.
        korvo::TextPanelLayout layout;
        layout.setContent(markdown, textBenchSheet(), 560);
        benchmark::DoNotOptimize(layout.contentHeight());
    }
    state.counters["bytes"] = double(markdown.toUtf8().size());
}
BENCHMARK(BM_TextPanelMarkdownLayout)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_TextPanelViewportPaint(benchmark::State &state)
{
    korvo::TextPanelLayout layout;
    layout.setContent(textBenchMarkdown(200 * 1024), textBenchSheet(), 560);
    QImage image(584, 400, QImage::Format_ARGB32_Premultiplied);
    // The viewport starts halfway down, in content coordinates: a height of 20,000 would paint
    // from 10,000 to 10,400. Text above and below has to be skipped, as in a real scroll position.
    const double middle = layout.contentHeight() / 2;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        layout.paint(&painter, QRectF(0, middle, 560, 400));
    }
    state.counters["height"] = layout.contentHeight();
}
BENCHMARK(BM_TextPanelViewportPaint)->Unit(benchmark::kMicrosecond);

void BM_TextPanelRewrap(benchmark::State &state)
{
    korvo::TextPanelLayout layout;
    layout.setContent(textBenchMarkdown(200 * 1024), textBenchSheet(), 560);
    double width = 560;
    for (auto _ : state) {
        // Switching between 560 and 420 gives setWidth a real change on every pass, beginning with
        // 420. The content is set once, so parsing stays out of the timing, and the result
        // averages the narrowing and the widening.
        width = width == 560 ? 420 : 560;
        layout.setWidth(width);
        benchmark::DoNotOptimize(layout.contentHeight());
    }
}
BENCHMARK(BM_TextPanelRewrap)->Unit(benchmark::kMillisecond);

void BM_TextPanelHtmlReduction(benchmark::State &state)
{
    // Built before the loop, so only the reduction is timed. The size here counts UTF-16 units,
    // which equals bytes because the fragment is plain ASCII. Each paragraph mixes nested tags, an
    // entity, a link and a line break.
    QString html;
    while (html.size() < 200 * 1024)
        html += u"<p>Flow <b>high</b> &amp; rising <a href=\"https://ops.example/x\">runbook</a><br></p>"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(korvo::HtmlContent::reduce(html));
}
BENCHMARK(BM_TextPanelHtmlReduction)->Unit(benchmark::kMillisecond);

} // namespace
