/*
 * Turns a panel and its data frames into doughnut slices, and reads the panel's options with a
 * fallback for missing or malformed values. buildSlices chooses between rows of one frame
 * (categorySlices) and one reduced value per number field (wideSlices). Both paths run the value
 * field through resolveField before formatting it, skip numbers that are not finite, and colour a
 * slice by its position among those already kept. A skipped value therefore uses up no palette
 * colour.
 */
#include "rendering/panels/piechart/piechartbody.h"

#include "grafana_compat/display/displayprocessor.h"
#include "grafana_compat/display/jscoerce.h"
#include "grafana_compat/formats/valueformats.h"
#include "grafana_compat/overrides/fieldoverrides.h"

#include <QJsonArray>
#include <QJsonObject>

#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QColor pieGrey() { return QColor::fromRgba(PiechartBody::unreadableGrey); }

bool pieIsHex(QStringView digits)
{
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex)
            return false;
    }
    return !digits.isEmpty();
}

QColor pieHexColor(QString digits)
{
    // Short form: each digit is doubled, so "f80" becomes "ff8800", and the next step adds the
    // opaque alpha to give "ff8800FF".
    if (digits.size() == 3) {
        QString doubled;
        for (const QChar c : std::as_const(digits))
            doubled.append(c).append(c);
        digits = doubled;
    }
    if (digits.size() == 6)
        digits += u"FF"_s;
    // The digit check is needed besides the length, because toUInt also takes text such as a "0x"
    // prefix, which would pass as eight characters.
    if (digits.size() != 8 || !pieIsHex(digits))
        return pieGrey();
    const uint rgba = digits.toUInt(nullptr, 16);
    return QColor(int((rgba >> 24) & 0xFF), int((rgba >> 16) & 0xFF), int((rgba >> 8) & 0xFF), int(rgba & 0xFF));
}

QColor pieRgbColor(const QString &text)
{
    const qsizetype open = text.indexOf(u'(');
    const qsizetype close = text.indexOf(u')');
    if (open < 0 || close < 0 || open > close)
        return pieGrey();
    const QStringList parts = text.mid(open + 1, close - open - 1).split(u',');
    // Three channels are required; a fourth part is the optional alpha, and further parts are
    // ignored.
    if (parts.size() <= 2)
        return pieGrey();
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const qlonglong v = parts[i].trimmed().toLongLong(&ok);
        if (!ok)
            return pieGrey();
        // Channels wrap to their low byte instead of clamping: 300 becomes 44 and -1 becomes 255.
        channels[i] = int(v & 0xFF);
    }
    double alpha = 1;
    if (parts.size() > 3) {
        bool ok = false;
        const double a = parts[3].trimmed().toDouble(&ok);
        // An alpha that is not a finite number leaves the colour opaque instead of rejecting it.
        if (ok && std::isfinite(a))
            alpha = a;
    }
    // Alpha is a fraction: 0.5 gives 127.5, rounded to 128. Values beyond 1 wrap like the
    // channels, so 2 gives 510 and then 254. The bound is tested before the cast, since converting
    // a double outside the integer's range is undefined.
    const double scaled = std::round(alpha * 255);
    const int a = std::abs(scaled) < 1e15 ? int(qlonglong(scaled) & 0xFF) : 255;
    return QColor(channels[0], channels[1], channels[2], a);
}

QColor piePaletteColor(const QStringList &palette, qsizetype index)
{
    if (palette.isEmpty())
        return pieGrey();
    // The palette repeats once the slices outnumber its colours: with 8 colours, index 9 takes the
    // second one.
    return PiechartBody::parseColor(palette.at(index % palette.size()));
}

QJsonObject pieObject(const QJsonObject &map, QLatin1StringView key)
{
    const QJsonValue value = map.value(key);
    return value.isObject() ? value.toObject() : QJsonObject();
}

} // namespace

QColor PiechartBody::parseColor(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'#'))
        return pieHexColor(trimmed.mid(1));
    if (trimmed.startsWith(u"rgb"_s))
        return pieRgbColor(trimmed);
    return pieGrey();
}

ReducerID PiechartBody::calc(const Panel &panel)
{
    // constFirst needs a non-empty list, so this relies on panelReducers returning at least one
    // reducer; any further ones are ignored.
    return panelReducers(panel).constFirst();
}

int PiechartBody::limit(const Panel &panel)
{
    const QJsonValue limit = pieObject(panel.options, "reduceOptions"_L1).value("limit"_L1);
    if (!limit.isDouble())
        return defaultLimit;
    const double v = limit.toDouble();
    // Written as a negation so that NaN fails along with zero and negative limits. A fraction is
    // cut, 2.9 becoming 2, and huge values stop at INT_MAX, where the cast would otherwise
    // overflow.
    if (!(v >= 1))
        return defaultLimit;
    return v >= double(INT_MAX) ? INT_MAX : int(v);
}

bool PiechartBody::showLabels(const Panel &panel)
{
    const QJsonValue labels = panel.options.value("displayLabels"_L1);
    // Any non-empty array turns labels on; what its entries ask for is not looked at.
    return labels.isArray() && !labels.toArray().isEmpty();
}

bool PiechartBody::showLegend(const Panel &panel)
{
    const QJsonValue legend = panel.options.value("legend"_L1);
    if (!legend.isObject())
        return true;
    const QJsonObject map = legend.toObject();
    // Only an explicit false hides the legend here; a missing or non-boolean value leaves the
    // decision to displayMode.
    if (map.value("showLegend"_L1) == QJsonValue(false))
        return false;
    return map.value("displayMode"_L1) != QJsonValue(u"hidden"_s);
}

PiechartBody::LegendPosition PiechartBody::legendPosition(const Panel &panel)
{
    const QJsonValue placement = pieObject(panel.options, "legend"_L1).value("placement"_L1);
    return placement == QJsonValue(u"right"_s) ? LegendPosition::right : LegendPosition::bottom;
}

QString PiechartBody::noDataText(const Panel &panel)
{
    if (panel.fieldConfig && panel.fieldConfig->defaults.noValue)
        return *panel.fieldConfig->defaults.noValue;
    return u"No data"_s;
}

Field PiechartBody::resolveField(const Field &field, const std::optional<FieldConfigDefaults> &defaults,
                                 const QList<FieldOverride> &overrides)
{
    const Field configured = defaults ? field.copyWith(std::nullopt, std::nullopt, std::nullopt, *defaults) : field;
    if (overrides.isEmpty())
        return configured;
    // Overrides work on a list of fields, so the field goes in as a list of one and comes back as
    // its first element. They run after the defaults and can thus replace them.
    return applyFieldOverrides({configured}, overrides).constFirst();
}

QList<PiechartBody::Slice> PiechartBody::categorySlices(const std::optional<FieldConfigDefaults> &defaults,
                                                        const Field &labelField, const Field &valueField,
                                                        const QList<FieldOverride> &overrides,
                                                        const QStringList &palette, int limit,
                                                        const KorvoGrafanaTheme &theme)
{
    const Field resolved = resolveField(valueField, defaults, overrides);
    const DisplayProcessor display = getDisplayProcessor(resolved, theme);
    // Columns of unequal length are read only as far as the shorter one, which keeps every row
    // index valid in both.
    const qsizetype rows = std::min(labelField.values().size(), resolved.values().size());
    QList<Slice> slices;
    // The limit counts slices kept, not rows read: with limit 2 and the values 5, null, 7, 9, the
    // slices are 5 and 7.
    for (qsizetype j = 0; j < rows && slices.size() < limit; ++j) {
        const FieldValues &values = resolved.values();
        if (values.kind(j) != CellKind::number)
            continue;
        const double number = values.number(j);
        if (!std::isfinite(number))
            continue;
        const DisplayValue shown = display(QJsonValue(number));
        const QString label = jsValueToString(labelField.values().at(j));
        // The size is read before the append, so it is the new slice's own index and the first
        // slice gets palette entry 0.
        slices.append(Slice{label.isEmpty() ? u"(empty)"_s : label, number, formattedValueToString(shown),
                            piePaletteColor(palette, slices.size())});
    }
    return slices;
}

QList<PiechartBody::Slice> PiechartBody::wideSlices(ReducerID reducer, const std::optional<FieldConfigDefaults> &defaults,
                                                    const QList<DataFrame> &frames,
                                                    const QList<FieldOverride> &overrides,
                                                    const QStringList &palette, const KorvoGrafanaTheme &theme)
{
    QList<Slice> slices;
    for (const DataFrame &frame : frames) {
        for (const Field &field : frame.fields()) {
            if (field.type() != FieldType::number)
                continue;
            const Field resolved = resolveField(field, defaults, overrides);
            const QMap<QString, double> reduced = reduceField({reducer}, resolved);
            // A reducer that gave no result reads as NaN, so the finite check below drops the
            // field just as it drops an infinite result.
            const double result = reduced.value(reducerName(reducer), qQNaN());
            if (!std::isfinite(result))
                continue;
            const DisplayValue shown = getDisplayProcessor(resolved, theme)(QJsonValue(result));
            // The name is taken from the resolved configuration, so a displayName set by an
            // override wins over the field's own name.
            const std::optional<QString> displayName =
                resolved.config() ? resolved.config()->displayName : std::optional<QString>();
            slices.append(Slice{displayName.value_or(field.name()), result, formattedValueToString(shown),
                                piePaletteColor(palette, slices.size())});
        }
    }
    return slices;
}

QList<PiechartBody::Slice> PiechartBody::buildSlices(const Panel &panel, const QList<DataFrame> &frames,
                                                     const KorvoGrafanaTheme &theme)
{
    const std::optional<FieldConfigDefaults> defaults =
        panel.fieldConfig ? std::optional<FieldConfigDefaults>(panel.fieldConfig->defaults) : std::nullopt;
    const QList<FieldOverride> overrides = panel.fieldConfig ? panel.fieldConfig->overrides : QList<FieldOverride>();
    const QStringList &palette = theme.classicPalette();
    // Both pointers start again for each frame, so a text field in one frame is never paired with
    // a number field in another. Within a frame the first field of each type is used.
    for (const DataFrame &frame : frames) {
        const Field *text = nullptr;
        const Field *number = nullptr;
        for (const Field &field : frame.fields()) {
            if (!text && field.type() == FieldType::string)
                text = &field;
            if (!number && field.type() == FieldType::number)
                number = &field;
        }
        // The first matching frame settles the result: later frames are not read, and there is no
        // fall back to wide slices even when none of its rows is usable. The limit applies on this
        // path only.
        if (text && number)
            return categorySlices(defaults, *text, *number, overrides, palette, limit(panel), theme);
    }
    return wideSlices(calc(panel), defaults, frames, overrides, palette, theme);
}

} // namespace korvo
