/*
 * Checks how an alert is muted for one user and how a shelved alert is worded. Mute keys are built
 * from an alert's labels, and an alert counts as muted when the user's set holds one of its keys.
 * The last test covers the stamp, which turns the creator's address into a short name or "you".
 * The tests share no state; the mute tests get their alerts from one small builder.
 */
#include "data/alerts/alertmutekeys.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// The alertname field deliberately differs from any label used below, so a key built from the
// field instead of the labels would fail the tests.
Alert labelled(const QMap<QString, QString> &labels)
{
    Alert a;
    a.fingerprint = u"f1"_s;
    a.alertname = u"Rule from the field"_s;
    a.labels = labels;
    return a;
}

TEST(AlertMuteKeys, KeysFollowTheNonEmptyLabels)
{
    struct Case {
        QMap<QString, QString> labels;
        // The rule key comes before the equipment key, and an empty label adds none.
        QStringList keys;
        // Needs a rule key: an alert with only an equipment label has a key but cannot be muted
        // from here.
        bool canMute;
    };
    const QList<Case> cases = {
        {{}, {}, false},
        {{{u"alertname"_s, u"HighTemp"_s}}, {u"rule:HighTemp"_s}, true},
        {{{u"equipment"_s, u"Pump 2"_s}}, {u"equipment:Pump 2"_s}, false},
        {{{u"alertname"_s, u"HighTemp"_s}, {u"equipment"_s, u"Pump 2"_s}},
         {u"rule:HighTemp"_s, u"equipment:Pump 2"_s}, true},
        {{{u"alertname"_s, u""_s}, {u"equipment"_s, u""_s}}, {}, false},
        // The target stays whole after the first colon.
        {{{u"alertname"_s, u"a:b"_s}}, {u"rule:a:b"_s}, true},
    };
    for (const Case &c : cases) {
        const Alert alert = labelled(c.labels);
        EXPECT_EQ(alertMuteKeys(alert), c.keys) << c.labels.value(u"alertname"_s).toStdString();
        EXPECT_EQ(canMuteForMe(alert), c.canMute);
    }
}

TEST(AlertMuteKeys, MutedForMeByRuleOrEquipment)
{
    const Alert both = labelled({{u"alertname"_s, u"HighTemp"_s}, {u"equipment"_s, u"Pump 2"_s}});
    const Alert ruleOnly = labelled({{u"alertname"_s, u"HighTemp"_s}});
    // Has a name in its field but no labels, so it yields no keys, and even a stored "rule:" must
    // not match it.
    const Alert none = labelled({});
    // One matching key is enough; the other need not be in the set.
    EXPECT_TRUE(isMutedForMe(both, {u"rule:HighTemp"_s}));
    EXPECT_TRUE(isMutedForMe(both, {u"equipment:Pump 2"_s}));
    EXPECT_FALSE(isMutedForMe(both, {u"rule:Other"_s, u"equipment:Pump 3"_s}));
    EXPECT_FALSE(isMutedForMe(ruleOnly, {u"equipment:Pump 2"_s}));
    EXPECT_FALSE(isMutedForMe(both, {}));
    // The alert's name alone never counts: only its labels do.
    EXPECT_FALSE(isMutedForMe(none, {u"rule:Rule from the field"_s, u"rule:"_s}));
}

TEST(AlertMuteKeys, ShelvedStampNamesWhoShelved)
{
    struct Case {
        // Missing and empty both leave out the "by" part.
        std::optional<QString> createdBy;
        // Compared with the whole creator text before any shortening, and empty when the user is
        // unknown.
        std::optional<QString> me;
        QString stamp;
    };
    const QList<Case> cases = {
        {std::nullopt, u"me@plant.example"_s, u"Shelved until 6:00 PM"_s},
        {u""_s, u"me@plant.example"_s, u"Shelved until 6:00 PM"_s},
        {u"me@plant.example"_s, u"me@plant.example"_s, u"Shelved by you until 6:00 PM"_s},
        {u"dana@plant.example"_s, u"me@plant.example"_s, u"Shelved by dana until 6:00 PM"_s},
        {u"dana@plant.example"_s, std::nullopt, u"Shelved by dana until 6:00 PM"_s},
        {u" Dana Ruiz @plant.example"_s, std::nullopt, u"Shelved by Dana Ruiz until 6:00 PM"_s},
        // The last at sign splits; one in first place or an empty name keeps the whole text.
        {u"a@b@plant.example"_s, std::nullopt, u"Shelved by a@b until 6:00 PM"_s},
        {u"@ops"_s, std::nullopt, u"Shelved by @ops until 6:00 PM"_s},
        {u"  @ops"_s, std::nullopt, u"Shelved by   @ops until 6:00 PM"_s},
        {u"Operator"_s, std::nullopt, u"Shelved by Operator until 6:00 PM"_s},
    };
    // The part before the last at sign is trimmed: " Dana Ruiz @plant.example" gives "Dana Ruiz".
    // For "  @ops" nothing remains after trimming, so the whole text stays, its leading spaces
    // included. The time is passed in as finished text, so no locale affects the result.
    for (const Case &c : cases)
        EXPECT_EQ(shelvedStamp(u"6:00 PM"_s, c.createdBy, c.me), c.stamp) << c.createdBy.value_or(u"-"_s).toStdString();
}

} // namespace
} // namespace korvo
