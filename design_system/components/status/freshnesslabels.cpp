/*
 * Turns a connection status and an optional update time into the words of the freshness readout,
 * and holds the pure rules for ticking and for choosing a form. Both freshnessLabels() overloads
 * end in labelsWith(), which differs for them only in the zone pointer. Nothing here keeps state,
 * so the same input and time zone give the same result.
 */
#include "design_system/components/status/freshnesslabels.h"

#include "design_system/formats/korvoformats.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {
// A null zone selects the clockTime() overload that takes no zone. It matters only for Stale with
// a known time, the one case that prints a time of day.
FreshnessLabels labelsWith(ConnectionStatus status, const std::optional<QDateTime> &lastUpdated,
                           const QDateTime &now, const QTimeZone *zone)
{
    switch (status) {
    case ConnectionStatus::Live:
        if (lastUpdated) {
            const QString age = KorvoFormats::relativeAgo(KorvoFormats::between(*lastUpdated, now));
            // The short form drops the status word and keeps the age, while Cached below does the
            // opposite and drops the time.
            return {u"Live"_s + KorvoFormats::separator() + age, age};
        }
        return {u"Live"_s, std::nullopt};
    case ConnectionStatus::Delayed:
        return {u"Delayed"_s, std::nullopt};
    case ConnectionStatus::Stale:
        if (lastUpdated) {
            const QString clock =
                zone ? KorvoFormats::clockTime(*lastUpdated, *zone) : KorvoFormats::clockTime(*lastUpdated);
            return {u"Cached"_s + KorvoFormats::separator() + clock, u"Cached"_s};
        }
        return {u"Cached"_s, std::nullopt};
    case ConnectionStatus::Offline:
        return {u"Offline"_s, std::nullopt};
    case ConnectionStatus::Loading:
        return {u"Loading\u2026"_s, std::nullopt};
    }
    // Reached only by a value outside the enumerators; the result has an empty full label and no
    // short one.
    return {};
}
} // namespace

FreshnessLabels freshnessLabels(ConnectionStatus status, const std::optional<QDateTime> &lastUpdated,
                                const QDateTime &now)
{
    return labelsWith(status, lastUpdated, now, nullptr);
}

FreshnessLabels freshnessLabels(ConnectionStatus status, const std::optional<QDateTime> &lastUpdated,
                                const QDateTime &now, const QTimeZone &zone)
{
    return labelsWith(status, lastUpdated, now, &zone);
}

QString freshnessSpokenLabel(const FreshnessLabels &labels) { return u"Data status: "_s + labels.full; }

bool freshnessWantsTick(ConnectionStatus status, bool hasLastUpdated, bool animationsDisabled)
{
    return status == ConnectionStatus::Live && hasLastUpdated && !animationsDisabled;
}

bool fullFormFits(double fullWidth, double width)
{
    if (std::isnan(width)) {
        return false;
    }
    // Equality counts as fitting: a full width of 76 fits a room of 76, and 76.5 does not.
    return fullWidth <= width;
}

LabelForm shownLabelForm(double fullWidth, double width, bool hasTight)
{
    if (!hasTight || fullFormFits(fullWidth, width)) {
        return LabelForm::Full;
    }
    return LabelForm::Tight;
}

} // namespace korvo::ds
