// What the contact-methods view, its verdict row, the settings summary and
// the site switch rows show, as tables over the user's setup.
#include "inmemorynotifyarea.h"

#include "data/notify/notifyexception.h"
#include "features/notify/state/contactmethodsstate.h"
#include "features/notify/state/notifyreach.h"
#include "features/notify/state/sitenotifyrows.h"
#include "ui/viewmodel/screenstatus.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Checks how a notification setup, a site and the demo flag become the texts, flags and actions
// that the settings screens show. A site is resolved first; contactMethodsState then turns the
// reading into a usable setup or a worded failure, and the method blocks and add rows are built
// from that setup. The verdict row, summary and hub row take the asynchronous reading directly,
// and the switch rows take a setup already read. The tests share two sites and a few small
// builders but no changing state, so they can run in any order.
const Site basin{u"North Basin"_s, u"north-basin"_s};
const Site works{u"South Works"_s, u"south-works"_s};

AsyncValue<NotifySelf> data(NotifySelf self) { return AsyncValue<NotifySelf>::data(std::move(self)); }
AsyncValue<NotifySelf> failed(std::exception_ptr error) { return AsyncValue<NotifySelf>::error(std::move(error)); }
// The screen's phase for the state: the failure card, the first read or the setup.
ScreenPhase phaseOf(const ContactMethodsState &state)
{
    return screenStatusOf(state.setup, &ContactMethodsSetup::isEmpty, {}).phase;
}
ContactMethodsState stateAt(const std::optional<Site> &site, AsyncValue<NotifySelf> self, bool demo = false)
{
    return contactMethodsState(ContactMethodsInputs{site, std::move(self), demo});
}
// Status 409 with the code not_provisioned is what gets worded as an account the site could not
// match, with no retry offered.
std::exception_ptr identityFailure()
{
    return std::make_exception_ptr(NotifyException(std::make_shared<ApiException>(u"API error: 409"_s), 409,
                                                   u"not_provisioned"_s, std::nullopt, std::nullopt, std::nullopt,
                                                   std::nullopt));
}

} // namespace

TEST(ContactMethodsSite, QueryThenActiveThenFirst)
{
    const std::optional<QList<Site>> both = QList<Site>{basin, works};
    // A query naming a listed site wins over the active one, so works is chosen although basin is
    // active.
    EXPECT_EQ(resolveContactMethodsSite(both, u"south-works"_s, basin), works);
    EXPECT_EQ(resolveContactMethodsSite(both, u"elsewhere"_s, works), works) << "an unknown query falls back";
    // The active site counts only if it is in the list. X is not, so the first listed site is
    // taken.
    EXPECT_EQ(resolveContactMethodsSite(both, u"elsewhere"_s, Site{u"X"_s, u"x"_s}), basin);
    EXPECT_EQ(resolveContactMethodsSite(both, std::nullopt, std::nullopt), basin);
    // A missing list means the sites are not known yet, so nothing is chosen even though the query
    // and the active site agree. An empty list also gives no site, because there is no first one
    // to fall back to.
    EXPECT_EQ(resolveContactMethodsSite(std::nullopt, u"north-basin"_s, basin), std::nullopt) << "still loading";
    EXPECT_EQ(resolveContactMethodsSite(QList<Site>{}, std::nullopt, basin), std::nullopt);
}

TEST(ContactMethodsFace, Stages)
{
    struct Case {
        const char *name;
        AsyncValue<NotifySelf> state;
        ScreenPhase stage;
        QString title;
        QString message;
        bool retry;
    };
    // errorAfter keeps the earlier setup beside the new error. The error must still decide the
    // phase, so the card shows as failed rather than ready with old data.
    AsyncValue<NotifySelf> staleError = AsyncValue<NotifySelf>::errorAfter(
        data(smsSite()), InMemoryNotifyArea::refusal(u"upstream"_s, u"Alerting is down for maintenance."_s, 502));
    // A refusal worded by the service shows its own message, while a network error gets the stock
    // sentence instead of its exception text. A reading of the unknown form is data, not an error,
    // yet it also ends as failed with a retry. Identity is the one failed row without a retry.
    const Case cases[] = {
        {"loading", AsyncValue<NotifySelf>::loading(), ScreenPhase::loading, {}, {}, false},
        {"identity", failed(identityFailure()), ScreenPhase::failed,
         u"We cannot set this up at North Basin"_s, u"North Basin's alerting service could not match your account."_s,
         false},
        {"worded refusal beside an old value", staleError, ScreenPhase::failed,
         u"Couldn't check how alarms reach you"_s, u"Alerting is down for maintenance."_s, true},
        {"no network", failed(std::make_exception_ptr(NetworkException(u"No network connection"_s))),
         ScreenPhase::failed, u"Couldn't check how alarms reach you"_s,
         u"Nothing here has changed. Try again in a moment."_s, true},
        {"unknown", data(NotifySelf::unknownForm()), ScreenPhase::failed,
         u"Couldn't check how alarms reach you"_s,
         u"North Basin's alerting service did not answer. Nothing here has changed."_s, true},
        {"known", data(smsSite()), ScreenPhase::ready, {}, {}, false},
    };
    for (const Case &c : cases) {
        const ContactMethodsState state = stateAt(basin, c.state);
        EXPECT_EQ(phaseOf(state), c.stage) << c.name;
        EXPECT_EQ(state.failure.title, c.title) << c.name;
        EXPECT_EQ(state.failure.message, c.message) << c.name;
        EXPECT_EQ(state.failure.canRetry, c.retry) << c.name;
    }
    EXPECT_FALSE(stateAt(std::nullopt, data(smsSite())).site);
}

TEST(ContactMethodsFace, BlocksAddRowsAndDemo)
{
    // One method in each of four states, so that every block leads to a different next step:
    // silent offers routing, unverified asks for the code, stopped offers a new code, and live
    // offers nothing.
    const NotifySelf self = smsSite({smsMethod(u"m-1"_s, u"Cell"_s, u"+1"_s, NotifyMethodState::silent, {}),
                                     smsMethod(u"m-2"_s, u"Desk"_s, u"+2"_s, NotifyMethodState::unverified),
                                     smsMethod(u"m-3"_s, u"Old"_s, u"+3"_s, NotifyMethodState::stopped),
                                     smsMethod(u"m-4"_s, u"Home"_s, u"+4"_s, NotifyMethodState::live)});
    // The third argument holds the keys of actions still running and the fourth maps keys to error
    // texts. A key is either a method id or notifykeys::add, so m-1 marks one block busy while the
    // add key disables the add row.
    const ContactMethodsBlocks face = contactMethodsBlocks(stateAt(basin, data(self)).setup.value().self, false,
                                                           {u"m-1"_s, notifykeys::add},
                                                           {{u"m-2"_s, u"Wrong code."_s}, {notifykeys::add, u"No."_s}});
    ASSERT_EQ(face.methods.size(), 4) << "the app-push method has no block";
    EXPECT_EQ(face.methods[0].quickLabel, u"Alert me on this"_s);
    EXPECT_EQ(face.methods[0].quick, MethodBlockFace::Quick::routeNow);
    EXPECT_TRUE(face.methods[0].busy);
    EXPECT_EQ(face.methods[1].quickLabel, u"Enter the code"_s);
    EXPECT_EQ(face.methods[1].error, u"Wrong code."_s);
    EXPECT_EQ(face.methods[2].quickLabel, u"Send a new code"_s);
    EXPECT_EQ(face.methods[2].quick, MethodBlockFace::Quick::verify);
    EXPECT_EQ(face.methods[3].quick, MethodBlockFace::Quick::none);
    EXPECT_EQ(face.methods[1].semanticLabel,
              u"Desk. Needs the code. Enter the 6-digit code we sent to +2, or send a new one."_s);
    ASSERT_EQ(face.addRows.size(), 2);
    EXPECT_EQ(face.addRows[0].title, u"Add a text message"_s);
    EXPECT_FALSE(face.addRows[0].enabled) << "an add runs";
    // A channel the site has not switched on keeps its row, with the reason as its subtitle,
    // instead of disappearing.
    EXPECT_EQ(face.addRows[1].subtitle, u"Phone calls are not switched on at this site."_s);
    // The error filed under the add key belongs to the add card, while the one filed under m-2
    // went to that method's block.
    EXPECT_EQ(face.addError, u"No."_s);

    // The shared demo account: read-only blocks, no quick buttons, no add card.
    const ContactMethodsBlocks demo = contactMethodsBlocks(stateAt(basin, data(self), true).setup.value().self, true,
                                                           {}, {});
    EXPECT_TRUE(demo.addRows.isEmpty());
    for (const MethodBlockFace &block : demo.methods) {
        EXPECT_FALSE(block.openable);
        EXPECT_EQ(block.quick, MethodBlockFace::Quick::none);
    }
}

TEST(ContactMethodsFace, AddRowLimits)
{
    // Three methods with the app-push method among them, at most three: only the limit row.
    NotifySelf full = smsSite({smsMethod(u"m-1"_s, u"Cell"_s, u"+1"_s, NotifyMethodState::live),
                               smsMethod(u"m-2"_s, u"Desk"_s, u"+2"_s, NotifyMethodState::live)},
                              3);
    QList<AddRowFace> rows = addRowFaces(full, false);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].title, u"You have as many as this site allows"_s);
    EXPECT_EQ(rows[0].subtitle, u"Remove one below before adding another (3 maximum)."_s);
    // The limit row is a notice, so it names no channel to add.
    EXPECT_FALSE(rows[0].channel);

    NotifySelf none = smsSite();
    // This relies on text messages being the first channel smsSite lists. Once it is removed
    // nothing can be added, and a single notice row takes the place of the add rows.
    none.channels.removeFirst();
    rows = addRowFaces(none, false);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].title, u"Nothing can be added here"_s);
}

TEST(ContactMethodsVerdict, DemoLoadingErrorAndReading)
{
    // The demo answer comes before the reading is looked at, so the row says Off even while the
    // reading is still loading.
    const VerdictRowFace demo = verdictRowFace(basin, true, AsyncValue<NotifySelf>::loading(), std::nullopt);
    EXPECT_EQ(demo.value, u"Off"_s);
    EXPECT_TRUE(demo.semanticLabel.startsWith(u"Alerts at North Basin. Off. The shared demo account isn't sent alarms"_s));

    EXPECT_TRUE(verdictRowFace(basin, false, AsyncValue<NotifySelf>::loading(), std::nullopt).loading);

    // An error ends the loading state. The row says Unknown and asks for attention, rather than
    // claiming that alerts are off.
    const VerdictRowFace error = verdictRowFace(basin, false, failed(identityFailure()), std::nullopt);
    EXPECT_FALSE(error.loading);
    EXPECT_EQ(error.value, u"Unknown"_s);
    EXPECT_TRUE(error.attention);

    NotifySelf stuck = smsSite();
    // The last argument is the number of devices receiving push. Push is the only method in this
    // setup, so a count of 0 leaves the user not reachable although push is switched on.
    const VerdictRowFace noDevice = verdictRowFace(basin, false, data(stuck), 0);
    EXPECT_EQ(noDevice.subtitle, u"Push is on at North Basin, but no device is receiving it."_s);
    EXPECT_EQ(noDevice.semanticLabel,
              u"Alerts at North Basin. Not reachable. Push is on at North Basin, but no device is receiving it."_s);
}

TEST(ContactMethodsSummary, Table)
{
    const AsyncValue<NotifySelf> loading = AsyncValue<NotifySelf>::loading();
    const AsyncValue<NotifySelf> error = failed(identityFailure());
    const AsyncValue<NotifySelf> unknown = data(NotifySelf::unknownForm());
    const AsyncValue<NotifySelf> two = data(smsSite({smsMethod(u"m-1"_s, u"Cell"_s, u"+1"_s, NotifyMethodState::live)}));
    // Without a site the summary stays empty, even though the reading itself is good.
    EXPECT_EQ(contactMethodsSummary(std::nullopt, false, &two), SettingsSummary{});
    // Demo outranks the error: the same failed reading gives Unknown with attention in the next
    // check, but Not used without attention here.
    EXPECT_EQ(contactMethodsSummary(basin, true, &error), (SettingsSummary{u"Not used"_s, false}));
    EXPECT_EQ(contactMethodsSummary(basin, false, &error), (SettingsSummary{u"Unknown"_s, true}));
    // Loading leaves the summary blank and raises no attention, unlike an error or an unknown
    // reading, so nothing is flagged before an answer arrives.
    EXPECT_EQ(contactMethodsSummary(basin, false, &loading), SettingsSummary{});
    EXPECT_EQ(contactMethodsSummary(basin, false, &unknown), (SettingsSummary{u"Unknown"_s, true}));
    // The count includes the app-push method, so one text number plus push makes 2.
    EXPECT_EQ(contactMethodsSummary(basin, false, &two), (SettingsSummary{u"2 set up"_s, false}));
}

TEST(SiteSwitchRows, PushRowFaces)
{
    NotifySelf self = smsSite();
    SiteSwitchRowFace face = sitePushRowFace(false, self, basin.name, std::nullopt, 0);
    EXPECT_TRUE(face.isSwitch);
    EXPECT_TRUE(face.on);
    EXPECT_EQ(face.warning, u"No device is receiving push yet. Turn on alert push notifications on the phone or tablet "
                            u"you want alarms on."_s);
    // A missing device count is not the same as zero: the warning appears only when the count is
    // known to be 0, as in the call above.
    EXPECT_FALSE(sitePushRowFace(false, self, basin.name, std::nullopt, std::nullopt).warning);

    // A reason why push cannot work on this device turns the switch into a plain value row. The
    // value still reports the site's setting, On here, and the subtitle joins the device's reason
    // with what the site is set up to do.
    face = sitePushRowFace(false, self, basin.name, PushUnsupportedReason::windowsElevated, 0);
    EXPECT_FALSE(face.isSwitch);
    EXPECT_EQ(face.value, u"On"_s);
    EXPECT_EQ(face.subtitle, u"Push is unavailable while the app runs as administrator. Alarms at North Basin are set "
                             u"up to reach it."_s);
    self.pushEnabled = false;
    face = sitePushRowFace(false, self, basin.name, PushUnsupportedReason::notConfigured, 0);
    EXPECT_EQ(face.value, u"Off"_s);
    EXPECT_EQ(face.subtitle, u"Push alerts aren't available in this build. Nothing at North Basin is set up to reach it."_s);

    // pushEnabled has three states. Unset means the setting could not be read, so the row shows
    // Unknown with attention instead of passing it off as Off.
    self.pushEnabled.reset();
    face = sitePushRowFace(false, self, basin.name, std::nullopt, 1);
    EXPECT_EQ(face.subtitle, u"We couldn't read whether push is set up for you here."_s);
    EXPECT_EQ(face.value, u"Unknown"_s);
    EXPECT_TRUE(face.attention);

    // The setting is still unset from the step above, yet the demo sentence replaces the
    // unreadable one: demo is decided first.
    face = sitePushRowFace(true, self, basin.name, std::nullopt, 1);
    EXPECT_FALSE(face.isSwitch);
    EXPECT_EQ(face.subtitle, u"Fixed on the shared demo account."_s);
}

TEST(SiteSwitchRows, TextRowFacesAndPlans)
{
    EXPECT_EQ(siteTextRowFace(false, smsSite()).subtitle, u"Add your phone number to get alarms by text."_s);
    EXPECT_FALSE(siteTextRowFace(false, smsSite()).on);
    NotifySelf noSms = smsSite();
    noSms.channels.removeFirst();
    // Without the text channel the row is hidden altogether, rather than shown as off.
    EXPECT_FALSE(siteTextRowFace(false, noSms).shown);
    EXPECT_EQ(siteTextRowFace(true, smsSite()).subtitle, u"Fixed on the shared demo account."_s);

    const NotifySelf unverified = smsSite({smsMethod(u"m-1"_s, u"Cell"_s, u"+1"_s, NotifyMethodState::unverified)});
    // Turning text on first looks for a number that is already there. An unverified one is carried
    // in the plan to be verified, so the user is not asked to add it again. With no number the
    // plan is to add one, and without the channel it is cannotAdd.
    SiteTextTurnOn plan = siteTextTurnOn(unverified);
    EXPECT_EQ(plan.kind, SiteTextTurnOn::Kind::verify);
    EXPECT_EQ(plan.method->id, u"m-1"_s);
    EXPECT_EQ(siteTextTurnOn(smsSite()).kind, SiteTextTurnOn::Kind::add);
    EXPECT_EQ(siteTextTurnOn(noSms).kind, SiteTextTurnOn::Kind::cannotAdd);
}

TEST(NotifyReach, SiteRowsAndPaths)
{
    EXPECT_EQ(contactMethodsPath(), u"/settings/notifications/contact-methods"_s);
    // The site goes into the query form-encoded, so a space becomes +. Without a site the path has
    // no query at all.
    EXPECT_EQ(contactMethodsPath(u"north basin"_s), u"/settings/notifications/contact-methods?site=north+basin"_s);
    const SiteHubRowFace loading = siteHubRowFace(basin, AsyncValue<NotifySelf>::loading(), std::nullopt);
    EXPECT_TRUE(loading.loading);
    // Push has no receiving device but the text number is live, so the site still counts as On.
    // The row asks for attention all the same, because one of its two methods reaches nobody.
    const SiteHubRowFace row = siteHubRowFace(
        basin, data(smsSite({smsMethod(u"m-1"_s, u"Cell"_s, u"+1"_s, NotifyMethodState::live)})), 0);
    EXPECT_EQ(row.value, u"On"_s);
    EXPECT_EQ(row.subtitle, u"Push (no device receiving) · Text"_s);
    EXPECT_TRUE(row.attention);
    EXPECT_EQ(row.semanticLabel, u"North Basin. On. Push (no device receiving) · Text"_s);
    EXPECT_EQ(row.path, u"/settings/notifications/contact-methods?site=north-basin"_s);
    EXPECT_EQ(siteHubRowFace(basin, failed(identityFailure()), 0).value, u"Unknown"_s);
}

TEST(ContactMethodsState, ReadsAgainOverTheSetupOrTheFailure)
{
    // A read again over a known setup keeps it shown; over a failure, the failure card stays.
    const ContactMethodsState reading = stateAt(basin, data(smsSite()).asLoading(true));
    EXPECT_EQ(phaseOf(reading), ScreenPhase::refreshing);
    EXPECT_EQ(reading.setup.value().self, smsSite());
    const ContactMethodsState retrying =
        stateAt(basin, failed(std::make_exception_ptr(NetworkException(u"No network connection"_s))).asLoading(true));
    // The kept failure outranks the loading mark, so the card and its retry stay in place while
    // the new read runs.
    EXPECT_EQ(phaseOf(retrying), ScreenPhase::failed);
    EXPECT_TRUE(retrying.failure.canRetry);
    // No site reads nothing: the notice card, whatever the setup.
    const ContactMethodsState none = stateAt(std::nullopt, data(smsSite()), true);
    // The good reading passed in is not carried over: setup stays at loading when there is no
    // site. The demo flag still passes through.
    EXPECT_EQ(none.setup, AsyncValue<ContactMethodsSetup>::loading());
    EXPECT_TRUE(none.demo);
}
