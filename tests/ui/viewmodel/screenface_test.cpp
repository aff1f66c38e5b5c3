// ScreenFace: the one face each status shows, none while the screen is not
// active, and empty data on the screen's empty face or, without one, on its
// ready face.
#include "ui/viewmodel/screenstatus.h"

#include "qml/qmlfixture.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The property "shown" joins the names of the faces on show, so one comparison covers all four
// flags: two faces at once would read "loading,ready", and none gives an empty string.
constexpr char kFaces[] = R"(
import QtQuick
import Korvo.ViewModel
Item {
    id: root
    required property screenStatus status
    property bool active: true
    property bool hasEmptyFace: true
    ScreenFace {
        id: face
        status: root.status
        active: root.active
        hasEmptyFace: root.hasEmptyFace
    }
    readonly property string shown: [face.loadingShown ? "loading" : "", face.failedShown ? "failed" : "",
                                     face.emptyShown ? "empty" : "", face.readyShown ? "ready" : ""]
                                    .filter(s => s.length > 0).join(",")
}
)";

// Wrapped in a QVariant so that the status can be passed as an initial property and through
// setProperty(). Error text and staleness stay unset, as the cases here vary phase and emptiness.
QVariant statusOf(ScreenPhase phase, bool empty = false)
{
    return QVariant::fromValue(ScreenStatus{phase, {}, false, empty});
}

} // namespace

TEST(ScreenFace, EachStatusShowsOneFace)
{
    korvo::testing::QmlFixture qml;
    // The status is a required property, so it has to be given at creation.
    QQuickItem *root = qml.create(QString::fromUtf8(kFaces), {{u"status"_s, statusOf(ScreenPhase::loading)}});
    ASSERT_NE(root, nullptr);
    struct Case {
        QVariant status;
        bool hasEmptyFace;
        const char *shown;
    };
    // While refreshing, the empty flag picks the face, so empty data stays on the empty face
    // instead of changing to the ready one. A failure shows its own face with or without an empty
    // one.
    const Case cases[] = {
        {statusOf(ScreenPhase::loading), true, "loading"},
        {statusOf(ScreenPhase::failed), true, "failed"},
        {statusOf(ScreenPhase::ready), true, "ready"},
        {statusOf(ScreenPhase::refreshing), true, "ready"},
        {statusOf(ScreenPhase::empty, true), true, "empty"},
        {statusOf(ScreenPhase::refreshing, true), true, "empty"},
        {statusOf(ScreenPhase::empty, true), false, "ready"},
        {statusOf(ScreenPhase::refreshing, true), false, "ready"},
        {statusOf(ScreenPhase::failed), false, "failed"},
    };
    for (const Case &c : cases) {
        // Both properties are set before the face is read, so the mix of the new flag with the
        // former status is not compared.
        root->setProperty("hasEmptyFace", c.hasEmptyFace);
        root->setProperty("status", c.status);
        EXPECT_EQ(root->property("shown").toString().toStdString(), c.shown)
            << "phase " << int(c.status.value<ScreenStatus>().phase) << ", empty face " << c.hasEmptyFace;
    }
    // Not active: nothing, whatever the status.
    root->setProperty("active", false);
    for (const Case &c : cases) {
        root->setProperty("status", c.status);
        EXPECT_EQ(root->property("shown").toString().toStdString(), "");
    }
}
