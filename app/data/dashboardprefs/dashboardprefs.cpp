/*
 * Turns the density choice into its stored name and back through one table, and keeps the two
 * dashboard preferences in the device's store. build() reads what the setters wrote under the same
 * key. A choice added to the enum needs a row in the table, or it is stored as "auto".
 */
#include "data/dashboardprefs/dashboardprefs.h"

#include "core/config/configproviders.h"
#include "core/deviceprefs/devicepreference.h"

#include <array>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Changing a key or a stored name sends devices back to the default, since their earlier value is
// no longer found.
const QString dashboardDensityKey = u"dashboard_density"_s;
const QString dashboardFillKey = u"dashboard_fill"_s;

// In declaration order: the first equal name wins.
const std::array<std::pair<DashboardDensityPref, QString>, 3> dashboardDensityNames = {{
    {DashboardDensityPref::automatic, u"auto"_s},
    {DashboardDensityPref::compact, u"compact"_s},
    {DashboardDensityPref::comfortable, u"comfortable"_s},
}};

} // namespace

QString dashboardDensityPrefName(DashboardDensityPref pref)
{
    for (const auto &[value, name] : dashboardDensityNames) {
        if (value == pref)
            return name;
    }
    // Reached only by a value without a row; the first row must therefore stay the automatic one.
    return dashboardDensityNames.front().second;
}

DashboardDensityPref dashboardDensityPrefFromName(const std::optional<QString> &name)
{
    if (!name)
        return DashboardDensityPref::automatic;
    for (const auto &[value, known] : dashboardDensityNames) {
        if (known == *name)
            return value;
    }
    return DashboardDensityPref::automatic;
}

DashboardDensityPref DashboardDensityPrefNotifier::build()
{
    QStringList names;
    for (const auto &entry : dashboardDensityNames)
        names.append(entry.second);
    // The answer is a position in `names`, which must keep the table's order: a stored "compact"
    // gives 1, and row 1 holds the compact choice.
    const std::optional<qsizetype> at = readNamedPreference(ref(), dashboardDensityKey, names);
    return at ? dashboardDensityNames.at(*at).first : DashboardDensityPref::automatic;
}

void DashboardDensityPrefNotifier::pref(DashboardDensityPref pref)
{
    setState(pref);
    ref().read(preferencesProvider)->setString(dashboardDensityKey, dashboardDensityPrefName(pref));
}

bool DashboardFillPrefNotifier::build()
{
    return readBoolPreference(ref(), dashboardFillKey, true);
}

void DashboardFillPrefNotifier::isEnabled(bool on)
{
    setState(on);
    ref().read(preferencesProvider)->setBool(dashboardFillKey, on);
}

const NotifierProvider<DashboardDensityPrefNotifier> dashboardDensityPrefProvider(u"dashboardDensityPrefProvider"_s);
const NotifierProvider<DashboardFillPrefNotifier> dashboardFillPrefProvider(u"dashboardFillPrefProvider"_s);

} // namespace korvo
