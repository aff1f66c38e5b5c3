// What the composer says the report attaches: the five items with their
// counting words, and the always-included sentence.
#include "features/field_report/state/evidencesummary.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

ReportPanel panel(qint64 points, ReportPanelState state = ReportPanelState::ok)
{
    ReportPanel p;
    p.pointCount = points;
    p.state = state;
    return p;
}

} // namespace

TEST(EvidenceSummary, NamesWhatIsAttachedAndWhatIsMissing)
{
    FieldReport r;
    r.page.panels = {panel(12'000), panel(400), panel(80)};
    r.screenshotPng = QByteArray("png");
    r.trail = {TrailEntry{u"/"_s, 1}, TrailEntry{u"/alerts"_s, 2}};
    r.recentFailures = {RecentFailure{}};
    r.logTail = {u"one"_s};
    EXPECT_EQ(evidenceFor(r), (QList<EvidenceItem>{{u"A picture of exactly what you are looking at"_s, false},
                                                   {u"3 panels · 12,480 readings"_s, false},
                                                   {u"2 screens"_s, false},
                                                   {u"1 failed request"_s, false},
                                                   {u"1 line"_s, false}}));

    r.page.panels[0].state = ReportPanelState::error;
    r.page.panels[2].state = ReportPanelState::error;
    EXPECT_EQ(evidenceFor(r)[1].label, u"3 panels · 2 not loading"_s);
    r.page.panels = {panel(1)};
    EXPECT_EQ(evidenceFor(r)[1].label, u"1 panel · 1 readings"_s);

    const FieldReport empty;
    EXPECT_EQ(evidenceFor(empty), (QList<EvidenceItem>{{u"No picture could be taken"_s, true},
                                                       {u"This page has no panels"_s, true},
                                                       {u"No earlier screens this session"_s, true},
                                                       {u"Nothing failed recently"_s, true},
                                                       {u"No log lines"_s, true}}));
}

TEST(EvidenceSummary, CountingWords)
{
    EXPECT_EQ(withThousandsSeparators(0), u"0"_s);
    EXPECT_EQ(withThousandsSeparators(999), u"999"_s);
    EXPECT_EQ(withThousandsSeparators(1204), u"1,204"_s);
    EXPECT_EQ(withThousandsSeparators(1234567), u"1,234,567"_s);
    EXPECT_EQ(withThousandsSeparators(-1234), u"-1,234"_s);
    EXPECT_EQ(withThousandsSeparators(std::numeric_limits<qint64>::min()), u"-9,223,372,036,854,775,808"_s);
    EXPECT_EQ(countOf(1204, u"line"_s), u"1,204 lines"_s);
    EXPECT_EQ(countOf(-1, u"line"_s), u"-1 lines"_s);
}

TEST(EvidenceSummary, TheAlwaysIncludedSentenceNamesSiteAndPlace)
{
    FieldReport r;
    r.page.route = u"/alerts"_s;
    EXPECT_EQ(alwaysIncludedLine(r), u"Where you were (/alerts), the time window, and this app build."_s);
    r.slug = u"north"_s;
    EXPECT_EQ(alwaysIncludedLine(r), u"Where you were (north · /alerts), the time window, and this app build."_s);
    r.session.siteName = u"North Plant"_s;
    r.page.dashboardTitle = u"Boilers"_s;
    EXPECT_EQ(alwaysIncludedLine(r),
              u"Where you were (North Plant · Boilers), the time window, and this app build."_s);
}
