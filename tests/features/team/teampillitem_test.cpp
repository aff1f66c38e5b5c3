// A pill as the team views read it: which pill TeamPillView draws for each
// kind, beside the label, emphasis and muting it carries over.
#include "features/team/state/memberpills.h"
#include "features/team/ui/teamrowitems.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

// Converts a TeamPill with TeamPillItem::of and checks that the kind maps across while label,
// emphasis and muting pass through unchanged. Kind and emphasis are compared as integers, the form
// the item exposes.
TEST(TeamPillItem, TakesTheKindAsTheViewDrawsIt)
{
    using teamui::TeamPillItem;
    using teamui::TeamPillKind;
    struct Case {
        TeamPill pill;
        TeamPillKind kind;
    };
    // The muted "Disabled" pill is still of the role kind, so muting must not affect the choice of
    // kind. The unreachable pill carries no label, so a failure on that row prints an empty name.
    const Case cases[] = {
        {TeamPill{TeamPill::Kind::role, u"Manager"_s, RoleEmphasis::secondary, false}, TeamPillKind::role},
        {TeamPill{TeamPill::Kind::role, u"Disabled"_s, RoleEmphasis::neutral, true}, TeamPillKind::role},
        {TeamPill{TeamPill::Kind::attention, u"Reset required"_s, RoleEmphasis::neutral, false},
         TeamPillKind::attention},
        {TeamPill{TeamPill::Kind::unreachable, {}, RoleEmphasis::neutral, false}, TeamPillKind::unreachable},
    };
    for (const Case &c : cases) {
        const TeamPillItem item = TeamPillItem::of(c.pill);
        EXPECT_EQ(item.kindValue(), int(c.kind)) << c.pill.label.toStdString();
        EXPECT_EQ(item.label, c.pill.label);
        EXPECT_EQ(item.emphasis, int(c.pill.emphasis));
        EXPECT_EQ(item.muted, c.pill.muted);
    }
    EXPECT_EQ(TeamPillItem{}.kindValue(), int(TeamPillKind::role)) << "a pill is a role pill unless told";
}
