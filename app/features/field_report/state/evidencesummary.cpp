/*
 * Turns a field report into the lines that tell the user what is attached. evidenceFor adds one
 * item for each kind of evidence, marking it missing when the report has none, and words the
 * amounts through countOf and withThousandsSeparators. alwaysIncludedLine makes the closing
 * sentence from the page and site.
 */
#include "features/field_report/state/evidencesummary.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString withThousandsSeparators(qint64 n)
{
    // Unsigned, so the most negative number has a magnitude too.
    const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    const QString digits = QString::number(magnitude);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in "1204" at i = 1, with
        // three left, giving "1,204". The i > 0 test keeps "204" from becoming ",204".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return n < 0 ? u'-' + out : out;
}

// Only exactly 1 is singular, so 0 gives "0 panels". The plural just adds "s", so the noun must be
// one that forms it that way.
QString countOf(qint64 n, const QString &noun)
{
    return withThousandsSeparators(n) + u' ' + noun + (n == 1 ? QString() : u"s"_s);
}

QList<EvidenceItem> evidenceFor(const FieldReport &report)
{
    QList<EvidenceItem> items;
    items.append(report.screenshotPng ? EvidenceItem{u"A picture of exactly what you are looking at"_s, false}
                                      : EvidenceItem{u"No picture could be taken"_s, true});

    const QList<ReportPanel> &panels = report.page.panels;
    if (panels.isEmpty()) {
        items.append({u"This page has no panels"_s, true});
    } else {
        // One failing panel is enough to replace the readings: three panels with 1204 points read
        // "3 panels · 1,204 readings", but with one in error "3 panels · 1 not loading".
        qint64 failing = 0;
        qint64 points = 0;
        for (const ReportPanel &panel : panels) {
            failing += panel.state == ReportPanelState::error ? 1 : 0;
            points += panel.pointCount;
        }
        const QString count = countOf(panels.size(), u"panel"_s) + u" · "_s;
        items.append({failing == 0 ? count + withThousandsSeparators(points) + u" readings"_s
                                   : count + QString::number(failing) + u" not loading"_s,
                      false});
    }

    items.append(report.trail.isEmpty() ? EvidenceItem{u"No earlier screens this session"_s, true}
                                        : EvidenceItem{countOf(report.trail.size(), u"screen"_s), false});
    items.append(report.recentFailures.isEmpty()
                     ? EvidenceItem{u"Nothing failed recently"_s, true}
                     : EvidenceItem{countOf(report.recentFailures.size(), u"failed request"_s), false});
    items.append(report.logTail.isEmpty() ? EvidenceItem{u"No log lines"_s, true}
                                          : EvidenceItem{countOf(report.logTail.size(), u"line"_s), false});
    return items;
}

QString alwaysIncludedLine(const FieldReport &report)
{
    // The dashboard title is preferred to the route, and the session's site name to the slug. Site
    // "North" and title "Pumps" give "(North · Pumps)"; with neither site name nor slug the
    // brackets hold the place alone.
    const QString place = report.page.dashboardTitle.value_or(report.page.route);
    const std::optional<QString> site = report.session.siteName ? report.session.siteName : report.slug;
    if (site)
        return u"Where you were ("_s + *site + u" · "_s + place + u"), the time window, and this app build."_s;
    return u"Where you were ("_s + place + u"), the time window, and this app build."_s;
}

} // namespace korvo
