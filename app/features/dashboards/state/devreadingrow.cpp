/*
 * Puts one dashboard note or one panel reading into display-ready words, colours and fractions, so
 * the page needs no reading logic of its own. Panel rows, resolved or not, start from one shared
 * helper that sets their key and kind; notes are built apart. Nothing is kept between calls, so
 * equal inputs give equal rows.
 */
#include "features/dashboards/state/devreadingrow.h"

#include "core/errors/reporterror.h"
#include "features/dashboards/state/devreadingstexts.h"
#include "grafana_compat/formats/jsnumber.h"

#include <algorithm>
#include <cmath>

namespace korvo {

using namespace Qt::StringLiterals;

namespace {

QString devYesNo(bool on)
{
    return on ? devreadings::yes : devreadings::no;
}

QString devEndSource(DomainEndSource source)
{
    switch (source) {
    case DomainEndSource::authored: return u"authored"_s;
    case DomainEndSource::unit: return u"unit"_s;
    case DomainEndSource::inferred: break;
    }
    // The inferred case breaks out to here, which also gives an unlisted enum value a name.
    return u"inferred"_s;
}

QString devDomainText(const BandDomain &domain)
{
    // Names the source of each end separately: a domain from 0, authored, to 100, inferred, reads
    // "0 to 100 (authored, inferred)".
    return jsNumberToString(domain.min) + u" to "_s + jsNumberToString(domain.max) + u" ("_s
        + devEndSource(domain.minSource) + u", "_s + devEndSource(domain.maxSource) + u')';
}

double devFraction(double x, const BandDomain &domain)
{
    // Clamps to 0..1: on a domain of 0 to 200, 50 gives 0.25 and 250 gives 1.25, cut to 1. An
    // infinite band end lands on the nearer edge. With a domain of zero width, its own value
    // divides 0 by 0; that NaN must become 0 before the clamp.
    const double f = (x - domain.min) / (domain.max - domain.min);
    return std::isnan(f) ? 0.0 : std::min(1.0, std::max(0.0, f));
}

QList<DevReadingSegment> devSegments(const ReadingState &state)
{
    QList<DevReadingSegment> out;
    // Without a domain there is no scale to place bands on, so the row has none, even if the state
    // lists segments.
    if (!state.domain)
        return out;
    for (qsizetype i = 0; i < state.segments.size(); ++i) {
        const BandSegment &s = state.segments.at(i);
        DevReadingSegment segment;
        segment.start = devFraction(s.from, *state.domain);
        // Both ends are clamped before the width is taken, so a band is cut at the scale's edge.
        // On 0 to 200, a band from 150 to 300 starts at 0.75 and is 0.25 wide; one from 250 to 300
        // gets width 0 but stays in the list.
        segment.width = devFraction(s.to, *state.domain) - segment.start;
        segment.color = s.color;
        // The text keeps the band's real bounds, not the clamped ones; the closing parenthesis
        // marks the upper bound as excluded.
        segment.text = u'[' + jsNumberToString(s.from) + u", "_s + jsNumberToString(s.to) + u") "_s
            + devFamilyName(s.family) + u' ' + s.colorName;
        // The active band is matched by its index in the state's list, so bands must not be
        // skipped or reordered before this test.
        segment.active = state.activeSegment == i;
        out.append(segment);
    }
    return out;
}

DevReadingRow devPanelRow(const QString &dashboardUid, const QString &dashboardTitle, const QString &panelType,
                          int panelId)
{
    DevReadingRow row;
    // Panel ids repeat across dashboards, so the uid goes in front: panel 4 of "abc" becomes
    // "abc/4".
    row.key = dashboardUid + u'/' + QString::number(panelId);
    row.dashboard = dashboardTitle;
    row.kind = DevReadingRow::Kind::reading;
    row.panelType = panelType;
    return row;
}

} // namespace

QString devFamilyName(SafetyFamily family)
{
    switch (family) {
    case SafetyFamily::alarm: return u"alarm"_s;
    case SafetyFamily::warning: return u"warning"_s;
    case SafetyFamily::neutral: break;
    }
    return u"neutral"_s;
}

QString devDirectionName(ReadingDirection direction)
{
    switch (direction) {
    case ReadingDirection::high: return u"high"_s;
    case ReadingDirection::low: return u"low"_s;
    case ReadingDirection::none: break;
    }
    return u"none"_s;
}

QColor devFamilyColor(const ds::FernloColors &colors, SafetyFamily family)
{
    switch (family) {
    case SafetyFamily::alarm: return colors.critical;
    case SafetyFamily::warning: return colors.warning;
    case SafetyFamily::neutral: break;
    }
    return colors.neutral;
}

DevReadingRow devReadingRow(const QString &dashboardUid, const QString &dashboardTitle, const QString &panelType,
                            int panelId, const ReadingState &state, const ds::FernloColors &colors)
{
    DevReadingRow row = devPanelRow(dashboardUid, dashboardTitle, panelType, panelId);
    row.status = DevReadingRow::Status::ready;
    row.title = state.label;
    row.text = state.text;
    row.family = state.family;
    row.familyColor = devFamilyColor(colors, state.family);
    // The order here is the order of the row's facts. A missing limit or domain reads "none"
    // rather than dropping its line, so each ready row has the same facts.
    row.facts = {
        {devreadings::family, devFamilyName(state.family)},
        {devreadings::direction, devDirectionName(state.direction)},
        {devreadings::outer, devYesNo(state.outer)},
        {devreadings::limit, state.limitText.value_or(devreadings::none)},
        {devreadings::domain, state.domain ? devDomainText(*state.domain) : devreadings::none},
        {devreadings::value, jsNumberToString(state.value)},
        {devreadings::mapped, devYesNo(state.mapped)},
        {devreadings::pegged, devYesNo(state.pegged)},
        {devreadings::stale, devYesNo(state.isStale)},
        {devreadings::noData, devYesNo(state.noData)},
    };
    row.segments = devSegments(state);
    return row;
}

DevReadingRow devPanelStatusRow(const QString &dashboardUid, const QString &dashboardTitle, const QString &panelType,
                                int panelId, const QString &title, std::exception_ptr failure)
{
    DevReadingRow row = devPanelRow(dashboardUid, dashboardTitle, panelType, panelId);
    row.title = title;
    // The pointer alone picks the status: null means still loading, anything else is described in
    // the note.
    if (failure) {
        row.status = DevReadingRow::Status::failed;
        row.note = devreadings::failed(describeError(failure));
    } else {
        row.status = DevReadingRow::Status::loading;
        row.note = devreadings::loadingPanel;
    }
    return row;
}

DevReadingRow devDashboardNote(const QString &dashboardUid, const QString &dashboardTitle,
                               DevReadingRow::Status status, const QString &note)
{
    DevReadingRow row;
    row.key = dashboardUid;
    row.dashboard = dashboardTitle;
    row.kind = DevReadingRow::Kind::note;
    row.status = status;
    row.note = note;
    return row;
}

} // namespace korvo
