/*
 * Fits the summary line to the item's width and publishes the result for QML to draw. Each input
 * setter, a width change and the end of component creation lead to refit(), which picks a wording,
 * splits it into spans, measures and places them. It then compares the outcome with the last fit
 * and stores and signals only a difference. A changed spoken line is also raised for screen
 * readers.
 */
#include "features/dashboard_viewer/ui/summarystripbody.h"

#include <QAccessible>

#include <cmath>

namespace korvo {

SummaryStripBodyItem::SummaryStripBodyItem(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void SummaryStripBodyItem::setSummary(const DashboardSummaryValue &summary)
{
    if (summary == m_summary)
        return;
    // As in the other setters, inputsChanged goes out before the refit, so its handlers see the
    // new input but still the old spans.
    m_summary = summary;
    Q_EMIT inputsChanged();
    refit();
}

void SummaryStripBodyItem::setPhone(bool phone)
{
    if (phone == m_phone)
        return;
    m_phone = phone;
    Q_EMIT inputsChanged();
    refit();
}

void SummaryStripBodyItem::setColors(const ds::FernloColors &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    Q_EMIT inputsChanged();
    // Colours do not affect the fit, but the spans carry them, so they have to be built again.
    refit();
}

void SummaryStripBodyItem::setTypography(const ds::FernloTypography &type)
{
    if (type == m_type)
        return;
    m_type = type;
    Q_EMIT inputsChanged();
    refit();
}

void SummaryStripBodyItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The line is fitted to width alone, so a change of height or position needs no new fit.
    if (newGeometry.width() != oldGeometry.width())
        refit();
}

void SummaryStripBodyItem::componentComplete()
{
    QQuickItem::componentComplete();
    refit();
}

void SummaryStripBodyItem::refit()
{
    // Properties set while QML is still creating the item do no fitting; componentComplete() makes
    // the first fit once they are in place.
    if (!isComponentComplete())
        return;
    const DashboardPageSummary &summary = m_summary.value;
    const double scale = m_type.scale;
    const ds::TextEnvironment environment = ds::textEnvironmentOf(this);
    const SummaryTextMeasure measure = summaryTextMeasure(environment, m_type);
    // A width not laid out yet counts as unbounded.
    const double available = width() > 0 ? width() : std::numeric_limits<double>::infinity();

    const SummaryFitChoice choice = SummaryStripBody::fit(summary, m_phone, available, measure, scale);
    const QList<SummarySpan> spans = SummaryStripBody::spans(summary, choice, m_colors);
    const QFont base = summaryStripTextStyle(m_type).font();
    const auto fontOf = [&base](const SummarySpan &span) {
        // Each span keeps the strip's base font and changes only the weight. The same font is used
        // for measuring and handed to QML for drawing, so the two must stay in step.
        QFont font = base;
        font.setWeight(QFont::Weight(span.weight));
        return font;
    };
    const auto widthOf = [&](const SummarySpan &span) -> double {
        switch (span.kind) {
        case SummarySpan::Kind::ring:
            return 8 * scale;
        case SummarySpan::Kind::alarmGlyph:
        case SummarySpan::Kind::warningGlyph:
            return 10 * scale;
        case SummarySpan::Kind::text:
            break;
        }
        const auto painter = ds::paintedTextPainter(environment, fontOf(span), span.text, 1);
        painter->layout();
        return painter->width();
    };
    // Read below by the spans' indexes, so there must be a place for every span.
    const QList<SummarySpanPlace> places = placeSummarySpans(spans, available, widthOf);

    QList<SummaryStripSpan> placed;
    double used = 0;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const SummarySpan &span = spans.at(i);
        const SummarySpanPlace &place = places.at(i);
        SummaryStripSpan view;
        view.kind = static_cast<int>(span.kind);
        view.text = span.text;
        view.color = span.color;
        view.font = fontOf(span);
        view.x = place.x;
        view.width = place.width;
        view.visible = place.visible;
        view.cut = place.cut;
        placed.append(view);
        // Ends as the right edge of the last visible span, capped at the room available: a span at
        // x = 90 that is 20 wide in a width of 100 gives 100. With no visible span it stays 0.
        if (place.visible)
            used = std::min(available, place.x + place.width);
    }
    const QString spoken = summaryLine(summary, choice.phone, choice.suffixes);
    // Measured without regard to the available width, so a resize alone leaves it unchanged.
    const double natural = SummaryStripBody::width(summary, summaryFitCandidates(m_phone).first(), measure, scale);

    if (placed == m_spans && spoken == m_spokenLabel && choice == m_choice && natural == m_naturalWidth
        && used == m_usedWidth)
        return;
    // Both comparisons need the old values, so they come before the assignments. An empty old
    // label means nothing has been spoken for yet, which keeps the first fit silent.
    const bool announce = !m_spokenLabel.isEmpty() && spoken != m_spokenLabel;
    const bool naturalChanged = natural != m_naturalWidth;
    m_spans = std::move(placed);
    m_choice = choice;
    m_naturalWidth = natural;
    m_usedWidth = used;
    m_spokenLabel = spoken;
    ++m_revision;
    // Sent after all the fields are stored, so a handler reads one complete fit.
    Q_EMIT fitted();
    if (naturalChanged)
        Q_EMIT naturalWidthChanged();
    // Qt 6.4 has no live-region role: a changed line is raised as an alert
    // on the strip's accessible node (the button around this item), which
    // screen readers read out.
    if (announce) {
        if (parentItem() != nullptr) {
            QAccessibleEvent event(parentItem(), QAccessible::Alert);
            QAccessible::updateAccessibility(&event);
        }
        Q_EMIT announced();
    }
}

SummaryStripSpan SummaryStripBodyItem::spanAt(int index, int) const
{
    return index >= 0 && index < m_spans.size() ? m_spans.at(index) : SummaryStripSpan{};
}

} // namespace korvo

#include "moc_summarystripbody.cpp"
