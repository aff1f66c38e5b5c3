// Pictures of the on-call board view's faces (the managers' card, the first
// load, the board in each section, the unknown card), found by their names
// alone, with the pointer off every control.
#include "teamhubfixture.h"
#include "settle/settle.h"

#include <QTest>

using namespace korvo;
using namespace korvo::test;

namespace {

const QString kBoardPath = u"/clients/nb/oncall/board"_s;

class OnCallBoardFaces : public TeamScreenFixture {
protected:
    // Works for a first view only as far as the properties passed here; a later change of section
    // is made on the shown item instead. It settles before returning, so callers may look up items
    // at once.
    void showView(int section = 0)
    {
        qml.show(QUrl(u"qrc:/qt/qml/Korvo/OnCall/OnCallBoardView.qml"_s), QSize(800, 900),
                 {{u"siteId"_s, u"nb"_s}, {u"siteName"_s, u"North Basin Water Works"_s}, {u"section"_s, section}});
        settle();
    }
    // The name doubles as the label handed to settledUntil, and the item must be visible.
    bool shows(const QString &name)
    {
        return settledUntil([&] { return qml.visibleItem(name) != nullptr; }, name);
    }
    // Parks the pointer two pixels in from the lower left corner and settles again, so that no
    // hover look gets into a picture. Each face gives two pictures, told apart by the number of
    // the appearance mode at the end of the name.
    void picture(const QString &name)
    {
        QTest::mouseMove(qml.window.get(), QPoint(2, qml.window->height() - 2));
        settle();
        for (auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark})
            qml.picture(u"oncall-board-faces"_s, u"%1-%2"_s.arg(name).arg(int(mode)), mode);
    }
};

} // namespace

TEST_F(OnCallBoardFaces, TheManagersCard)
{
    makeContainer(claimsAt(u"nb"_s, FlRole::operatorRole));
    showView();
    ASSERT_TRUE(shows(u"oncall-no-right"_s));
    picture(u"no-right"_s);
}

TEST_F(OnCallBoardFaces, TheFirstLoadThenEachSection)
{
    makeContainer(claimsAt(u"nb"_s, FlRole::manager));
    // Answers are held before the view is shown; otherwise the board could arrive before the
    // loading face is checked and shot.
    server.setHoldAnswers(true);
    showView();
    ASSERT_NE(qml.visibleItem(u"team-progress"_s), nullptr);
    picture(u"loading"_s);
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(shows(u"oncall-section-oncall"_s));
    picture(u"oncall"_s);
    qml.shown()->setProperty("section", 1);
    ASSERT_TRUE(shows(u"oncall-section-escalation"_s));
    picture(u"escalation"_s);
}

TEST_F(OnCallBoardFaces, TheUnknownCard)
{
    server.on("GET", kBoardPath, korvo::testing::always(503, "{}"));
    makeContainer(claimsAt(u"nb"_s, FlRole::manager));
    showView();
    ASSERT_TRUE(shows(u"oncall-unknown-card"_s));
    picture(u"unknown"_s);
}
