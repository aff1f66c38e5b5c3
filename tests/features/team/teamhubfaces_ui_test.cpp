// Pictures of the team hub's first load and of its tap targets under the
// pointer (a statistics tile, a tab, an escalation step), found by their
// names alone (KORVO_TEST_TMP/team-hub-faces/), so that a change of the
// pieces the hub is built from can be compared pixel for pixel
// (tools/pictures/samepixels.sh).
#include "teamhubfixture.h"
#include "settle/settle.h"

#include <QTest>

using namespace korvo;
using namespace korvo::test;

namespace {

class TeamHubFaces : public TeamScreenFixture {
protected:
    // With the pointer off every control, so no hover shows.
    void picture(const QString &name)
    {
        QTest::mouseMove(qml.window.get(), QPoint(2, qml.window->height() - 2));
        settle();
        qml.picture(u"team-hub-faces"_s, name, ds::AppearanceMode::light);
    }
    // With the pointer on the item named `target`.
    void hoveredPicture(const QString &target, const QString &name)
    {
        QTest::mouseMove(qml.window.get(), QPoint(2, qml.window->height() - 2));
        settle();
        qml.hover(qml.visibleItem(target));
        settle();
        qml.picture(u"team-hub-faces"_s, name, ds::AppearanceMode::light);
    }
};

} // namespace

TEST_F(TeamHubFaces, TheFirstLoad)
{
    makeContainer(claimsAt(u"nb"_s, FlRole::clientAdmin));
    server.setHoldAnswers(true);
    showHub(800);
    ASSERT_NE(qml.visibleItem(u"team-progress"_s), nullptr);
    picture(u"loading-800"_s);
}

TEST_F(TeamHubFaces, HoveredTapTargets)
{
    makeContainer(claimsAt(u"nb"_s, FlRole::clientAdmin));
    showHub(800);
    ASSERT_NE(qml.visibleItem(u"team-stat-unreachable"_s), nullptr);
    hoveredPicture(u"team-stat-unreachable"_s, u"stat-hovered-800"_s);
    hoveredPicture(u"team-tab-onCall"_s, u"tab-hovered-800"_s);

    showHub(800, u"escalation"_s);
    ASSERT_TRUE(settledUntil([&] { return qml.visibleItem(u"escalation-step-card-0"_s) != nullptr; },
                             u"the first escalation step"_s));
    hoveredPicture(u"escalation-step-card-0"_s, u"step-hovered-800"_s);
}
