/*
 * Builds a settings section out of card blocks and the small providers their rows read. Four of
 * those providers watch one shared notifier, sampleCards, while the rest return constants. The
 * toggle and the sign-out row write to that notifier through the container they are handed, so a
 * change travels from row to state to the providers watching it.
 */
#include "settingscardsection.h"

using namespace Qt::StringLiterals;

namespace korvo::test {

const NotifierProvider<SampleCards> sampleCards(u"sampleCards"_s, KeepAlive);

namespace {

// Narrows the shared state to one field, because a row points at a provider of a single value
// rather than at the whole state.
const Provider<bool> hapticsOn(u"sampleHapticsOn"_s, [](Ref &ref) { return ref.watch(sampleCards).haptics; });
const Provider<bool> buildShown(u"sampleBuildShown"_s, [](Ref &ref) { return ref.watch(sampleCards).buildShown; });
const Provider<bool> moreShown(u"sampleMoreShown"_s, [](Ref &ref) { return ref.watch(sampleCards).moreShown; });
const Provider<bool> neverShown(u"sampleNever"_s, [](Ref &) { return false; });
const Provider<std::optional<QString>> version(u"sampleVersion"_s,
                                               [](Ref &ref) { return ref.watch(sampleCards).version; });
// A constant that the "Build", "Region" and "Hidden" rows all point at, so all three have the
// value 812.
const Provider<std::optional<QString>> buildNumber(u"sampleBuild"_s,
                                                   [](Ref &) { return std::optional<QString>(u"812"_s); });
const Provider<SettingsSummary> reachSummary(u"sampleReachSummary"_s, [](Ref &) {
    return SettingsSummary{u"2 ways"_s, true};
});
const Provider<QUrl> privacy(u"samplePrivacy"_s, [](Ref &) { return kSamplePrivacy; });
const Provider<QUrl> status(u"sampleStatus"_s, [](Ref &) { return kSampleStatus; });

QCoro::Task<> signOut(QObject *, ProviderContainer &container)
{
    SampleCards &cards = container.read(sampleCards.notifier());
    // now() returns a copy and set() replaces the whole state. Starting from the current state
    // keeps the other fields: signOuts goes from 0 to 1 while haptics stays as it was.
    SampleCardState state = cards.now();
    ++state.signOuts;
    cards.set(state);
    co_return;
}

} // namespace

SettingsSection sampleCardSection()
{
    // Rows keep addresses of providers, not values. The providers live at namespace scope, so the
    // pointers stay valid after this function returns.
    const SettingsCardBlock sample{
        .title = u"Sample"_s,
        .items = {
            SettingsToggle{.label = u"Haptics"_s, .value = &hapticsOn,
                           .onChanged = [](ProviderContainer &container, bool on) {
                               SampleCards &cards = container.read(sampleCards.notifier());
                               SampleCardState state = cards.now();
                               // Stores the value passed in instead of flipping the old one, so
                               // repeating a call with the same value leaves an equal state.
                               state.haptics = on;
                               cards.set(state);
                           },
                           .subtitle = u"A light tap on each press"_s, .icon = 0xE154},
            SettingsNavigate{.label = u"Ways to reach you"_s, .target = u"notifications/contact-methods"_s,
                             .icon = 0xE10F, .summary = &reachSummary},
            SettingsAction{.label = u"Sign out"_s, .onTap = signOut, .icon = 0xE3AB, .destructive = true},
            SettingsAction{.label = u"Clear cache"_s,
                           .onTap = [](QObject *, ProviderContainer &) -> QCoro::Task<> { co_return; },
                           .subtitle = u"Frees 12 MB"_s, .icon = 0xE11E},
            SettingsLink{.label = u"Privacy policy"_s, .icon = 0xE0F9, .uri = &privacy},
            SettingsLink{.label = u"Status page"_s, .icon = 0xE0CC, .uri = &status},
            SettingsValue{.label = u"Version"_s, .value = &version},
            SettingsValue{.label = u"Build"_s, .value = &buildNumber, .visible = &buildShown},
            SettingsCustomItem{.component = QUrl(u"qrc:/test/TestBlockNote.qml"_s)},
        },
    };
    // moreShown starts out false, so this card's visibility condition fails until a test sets the
    // field.
    const SettingsCardBlock more{.title = u"More"_s,
                                 .items = {SettingsValue{.label = u"Region"_s, .value = &buildNumber}},
                                 .column = SettingsColumn::end,
                                 .visible = &moreShown};
    // The block sets no visibility of its own; only its item is hidden. This covers a card left
    // without a row to show.
    const SettingsCardBlock empty{
        .title = u"Nothing here"_s,
        .items = {SettingsValue{.label = u"Hidden"_s, .value = &buildNumber, .visible = &neverShown}}};
    return SettingsSection{.id = u"sample"_s, .title = u"Sample"_s, .icon = 0xE0F9,
                           .description = u"Every kind of row."_s, .group = SettingsGroup::support, .position = 0,
                           .blocks = {sample, more, empty,
                                      SettingsCustomBlock{QUrl(u"qrc:/test/TestBlockNote.qml"_s)}}};
}

void registerSampleCardSection(SettingsRegistry &registry) { registry.add(20, sampleCardSection()); }

} // namespace korvo::test
