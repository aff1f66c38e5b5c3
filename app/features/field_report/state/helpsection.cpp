/*
 * Builds the help section as plain data: one card with two actions and a link. The actions open
 * nothing themselves. When tapped, each reads helpFlowsProvider and awaits the flow it finds
 * there, so the views are reached only through that provider, which must be overridden before the
 * first tap. Whether the report action shows, and where the support link leads, are watched values
 * that follow the suppression flag and the app config.
 */
#include "features/field_report/state/helpsection.h"

#include "core/config/configproviders.h"
#include "features/field_report/state/reportingsuppressed.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr char32_t helpIcon = 0xE0CC;   // Lucide, a file of text
constexpr char32_t helpReportIcon = 0xE0CC;
constexpr char32_t helpReportsIcon = 0xE1F5;   // Lucide, a list
constexpr char32_t helpSupportIcon = 0xE10F;   // Lucide, a life buoy

const Provider<QUrl> helpSupportUrlProvider(u"helpSupportUrlProvider"_s,
                                        [](Ref &ref) { return QUrl(ref.watch(appConfigProvider)->supportUrl()); });

QCoro::Task<> reportProblemNow(QObject *context, ProviderContainer &container)
{
    // A copy kept in the coroutine's frame: the called function object must stay alive until its
    // task ends. `container` is only a reference, so the caller keeps it alive that long.
    const HelpFlows flows = container.read(helpFlowsProvider);
    co_await flows.reportProblem(context, container);
}

QCoro::Task<> yourReportsNow(QObject *context, ProviderContainer &container)
{
    const HelpFlows flows = container.read(helpFlowsProvider);
    co_await flows.yourReports(context);
}

} // namespace

const Provider<bool> reportProblemVisibleProvider(u"reportProblemVisibleProvider"_s,
                                                  [](Ref &ref) { return !ref.watch(reportingSuppressedProvider); });

const Provider<HelpFlows> helpFlowsProvider = unimplementedProvider<HelpFlows>(
    u"helpFlowsProvider"_s, u"helpFlowsProvider is provided by the field-report views at start-up"_s, KeepAlive);

SettingsSection helpSection()
{
    namespace texts = helptexts;
    SettingsAction report{
        .label = texts::reportProblem,
        .onTap = &reportProblemNow,
        .subtitle = texts::reportProblemSubtitle,
        .icon = helpReportIcon,
        .visible = &reportProblemVisibleProvider,
    };
    SettingsAction reports{
        .label = texts::yourReports,
        .onTap = &yourReportsNow,
        .subtitle = texts::yourReportsSubtitle,
        .icon = helpReportsIcon,
    };
    // The section stores the addresses of its providers, not their values. That works because both
    // are namespace-scope objects that live until the program ends.
    SettingsLink support{.label = texts::contactSupport, .icon = helpSupportIcon, .uri = &helpSupportUrlProvider};
    return SettingsSection{
        .id = u"help"_s,
        .title = texts::title,
        .icon = helpIcon,
        .description = texts::description,
        .group = SettingsGroup::support,
        .position = 0,
        .blocks = {SettingsCardBlock{texts::cardTitle, {report, reports, support}, SettingsColumn::start, nullptr}},
    };
}

} // namespace korvo
