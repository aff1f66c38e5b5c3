// The settings screen drawn offscreen with the test sections: the hub, a
// section page and the two panes, in the dark and light appearances, with
// the placement each custom block is told.
#include "settingstestsections.h"

#include "qml/qmlfixture.h"
#include "qml/reportrecorder.h"
#include "settle/settle.h"
#include "qml/warninglog.h"

#include "ui/viewmodel/containerscope.h"
#include "design_system/theme/fernlo.h"

#include <gtest/gtest.h>

#include <QQuickItem>


using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::ds::AppearanceMode;

namespace {

QList<QQuickItem *> findAll(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->objectName() == name)
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found.append(findAll(child, name));
    return found;
}

class SettingsRender : public ::testing::Test {
protected:
    SettingsRender()
    {
        attachContainer(&qml.engine, &container);
        qml.settler = [] { (void)korvo::testing::settleUntilQuiet(); };
    }
    ~SettingsRender() override
    {
        qml.clear();
        // QML warnings of the screens: a broken binding fails the test.
        EXPECT_EQ(warnings.fromQml(), QStringList());
    }

    // Shows the settings screen for the route's arguments at `size`.
    void show(QSize size, const QVariantMap &arguments, AppearanceMode mode)
    {
        QQuickItem *screen = qml.show(QUrl(u"qrc:/qt/qml/Korvo/Settings/SettingsScreen.qml"_s), size, arguments);
        ASSERT_TRUE(screen);
        ds::Fernlo::of(screen)->setAppearance(mode);
        qml.settle();
    }

    [[nodiscard]] QStringList texts(const QString &name) const
    {
        QStringList values;
        for (QQuickItem *item : findAll(qml.shown(), name))
            values.append(item->property(name == u"test-block-row"_s ? "value" : "text").toString());
        return values;
    }

    void save(const QString &name, AppearanceMode mode)
    {
        qml.picture(u"settings-renders"_s, name + (mode == AppearanceMode::dark ? u"-dark"_s : u"-light"_s));
    }

    // Reporting is off until a test switches it on.
    korvo::testing::ReportRecorder reports;
    ProviderContainer container{std::vector<Override>{test::testSettingsSections(), reports.override()}};
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    korvo::testing::WarningLog warnings;
};

} // namespace

TEST_F(SettingsRender, HubSectionPageAndPanesTellEachBlockWhereItIs)
{
    for (const AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light}) {
        SCOPED_TRACE(static_cast<int>(mode));

        show(QSize(480, 900), {}, mode);
        // The identity block and the quick block (the quick section's first block) on the hub.
        EXPECT_EQ(texts(u"test-block-row"_s), (QStringList{u"onHub"_s, u"onHub"_s}));
        EXPECT_EQ(texts(u"test-block-attached"_s), (QStringList{u"onHub"_s, u"onHub"_s}));
        // The quick section has two blocks: its card gets the extra row as its last row.
        QList<QQuickItem *> allRows;
        for (QQuickItem *row : findAll(qml.shown(), u"settings-all-row"_s)) {
            if (row->isVisible())
                allRows.append(row);
        }
        ASSERT_EQ(allRows.size(), 1);
        EXPECT_EQ(allRows.first()->property("title").toString(), u"All appearance settings"_s);
        const QQuickItem *quickRow = findAll(qml.shown(), u"test-block-row"_s).last();
        EXPECT_EQ(allRows.first()->mapToScene({}).x(), quickRow->mapToScene({}).x()) << "inside the block's card";
        save(u"hub"_s, mode);

        show(QSize(480, 900), {{u"sectionId"_s, u"security"_s}}, mode);
        EXPECT_EQ(texts(u"test-block-row"_s), QStringList{u"onPage"_s});
        EXPECT_EQ(texts(u"test-block-attached"_s), QStringList{u"onPage"_s}) << "a page has no host";
        EXPECT_EQ(texts(u"test-block-note"_s).size(), 1);
        EXPECT_EQ(findAll(qml.shown(), u"settings-back-link"_s).first()->isVisible(), true);
        save(u"section"_s, mode);

        show(QSize(1300, 800), {{u"sectionId"_s, u"security"_s}}, mode);
        EXPECT_EQ(texts(u"test-block-row"_s), (QStringList{u"inIndex · selected"_s, u"onPage"_s}));
        EXPECT_FALSE(findAll(qml.shown(), u"settings-back-link"_s).first()->isVisible());
        save(u"panes"_s, mode);
    }

    show(QSize(1000, 700), {{u"sectionId"_s, u"notifications"_s}, {u"childId"_s, u"contact-methods"_s}},
         AppearanceMode::dark);
    save(u"panes-child"_s, AppearanceMode::dark);
    show(QSize(480, 700), {{u"sectionId"_s, u"notifications"_s}, {u"backToTitle"_s, u"Devices"_s}},
         AppearanceMode::light);
    save(u"section-back-to"_s, AppearanceMode::light);
}

// The section page's report button: with a back link it ends the back
// link's row, without one it ends the title's row; icon-only while the
// header is compact; gone while reporting is off.
TEST_F(SettingsRender, TheSectionHeaderEndsARowWithTheReportButton)
{
    const auto visibleReports = [&] {
        QList<QQuickItem *> out;
        for (QQuickItem *item : findAll(qml.shown(), u"settings-header-report"_s)) {
            if (item->isVisible())
                out.append(item);
        }
        return out;
    };
    show(QSize(480, 900), {{u"sectionId"_s, u"security"_s}}, AppearanceMode::dark);
    EXPECT_TRUE(visibleReports().isEmpty()) << "reporting is off";

    reports.setSuppressed(container, false);
    qml.settle();
    qml.drawn();
    QList<QQuickItem *> shown = visibleReports();
    ASSERT_EQ(shown.size(), 1);
    QQuickItem *report = shown.first();
    QQuickItem *back = findAll(qml.shown(), u"settings-back-link"_s).first();
    QQuickItem *title = findAll(qml.shown(), u"settings-header-title"_s).first();
    EXPECT_TRUE(report->property("compact").toBool()) << "a header narrower than 600";
    EXPECT_DOUBLE_EQ(report->mapToScene(QPointF(0, report->height() / 2)).y(),
                     back->mapToScene(QPointF(0, back->height() / 2)).y())
        << "on the back link's row";
    EXPECT_DOUBLE_EQ(report->mapToScene(QPointF(report->width(), 0)).x(),
                     title->mapToScene(QPointF(title->width(), 0)).x())
        << "pushed to the far end";
    save(u"section-report"_s, AppearanceMode::dark);
    qml.click(report);
    ASSERT_EQ(reports.opened().size(), 1u);
    EXPECT_EQ(reports.opened().front().suspectPanelId, std::nullopt);

    show(QSize(1300, 800), {{u"sectionId"_s, u"security"_s}}, AppearanceMode::dark);
    qml.drawn();
    shown = visibleReports();
    ASSERT_EQ(shown.size(), 1);
    report = shown.first();
    title = findAll(qml.shown(), u"settings-header-title"_s).first();
    EXPECT_DOUBLE_EQ(report->mapToScene(QPointF(0, 0)).y(), title->mapToScene(QPointF(0, 0)).y())
        << "without a back link it ends the title's row";
    EXPECT_LE(title->mapToScene(QPointF(title->width(), 0)).x(), report->mapToScene(QPointF(0, 0)).x());
    save(u"panes-report"_s, AppearanceMode::dark);

    reports.setSuppressed(container, true);
    qml.settle();
    EXPECT_TRUE(visibleReports().isEmpty());
}
