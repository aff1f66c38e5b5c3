/*
 * Checks what the panel models share through PanelModelBase: the chrome properties, when a rebuild
 * happens, and how the drawing scope takes effect. A PanelBuild is wrapped in a PanelInput, the
 * input is set on a model, and a later setBuild on that input reaches the model without another
 * setInput. Most checks run over one table of model kinds, so a rule of the base is tested on each
 * model listed there. Signal spies count the announcements, which makes a missing rebuild and a
 * doubled one both fail.
 */
#include "rendering/panels/panelmodelbase.h"

#include "rendering/panels/bargauge/bargaugemodel.h"
#include "rendering/panels/gauge/gaugepanelmodel.h"
#include "rendering/panels/panelinput.h"
#include "rendering/panels/piechart/piechartmodel.h"
#include "rendering/panels/row/rowpanelmodel.h"
#include "rendering/panels/stat/statpanelmodel.h"
#include "rendering/panels/statetimeline/statetimelinemodel.h"
#include "rendering/panels/table/tablepanelmodel.h"
#include "rendering/panels/textpanel/textpanelitems.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace korvo;

namespace {

// Every renderer's model, with the signal its own properties announce (none
// where they share the base's shownChanged, or where it announces only a
// change of what is drawn: the piechart's and the table's).
struct ModelKind {
    // The panel type as it stands in a build; the test of unchanged rows also finds its entry by
    // this string.
    const char *type;
    std::function<std::unique_ptr<PanelModelBase>()> make;
    // Kept as the text the SIGNAL macro makes, because the signals belong to different classes and
    // one member pointer type could not hold them all.
    const char *ownSignal;
};

template<typename Model>
std::unique_ptr<PanelModelBase> makeModel()
{
    return std::make_unique<Model>();
}

// The list is built on the first call and shared by later ones, so iterators taken from two
// separate calls belong to the same list, which the find_if below depends on.
const QList<ModelKind> &panelModelKinds()
{
    static const QList<ModelKind> kinds{
        {"stat", makeModel<StatPanelModel>, nullptr},
        {"gauge", makeModel<GaugePanelModel>, nullptr},
        {"bargauge", makeModel<BargaugeModel>, SIGNAL(rebuilt())},
        {"piechart", makeModel<PiechartModel>, nullptr},
        {"state-timeline", makeModel<StateTimelineModel>, SIGNAL(lanesChanged())},
        {"table", makeModel<TablePanelModel>, nullptr},
        {"text", makeModel<TextPanelModel>, SIGNAL(changed())},
        {"row", makeModel<RowPanelModel>, nullptr},
    };
    return kinds;
}

// A fixed instant, not the current time, so that the stale time read back can be compared for
// equality.
const QDateTime kModelFetchedAt = QDateTime::fromMSecsSinceEpoch(1'765'000'000'000, Qt::UTC);

// Makes a build with one frame that has no fields, enough for tests that look at the chrome and at
// rebuild counts. The time range is the hour that ends at kModelFetchedAt. Links and the stale
// time are assigned only when asked for and otherwise keep their defaults.
PanelBuild modelBaseBuild(const QString &type, const QString &title, bool linked, bool stale)
{
    PanelBuild build;
    build.panel.type = type;
    build.panel.title = title;
    build.panel.id = 12;
    if (linked)
        build.panel.links = QList<PanelLink>{PanelLink{u"Trend"_s, u"https://plant.example/trend"_s, std::nullopt}};
    build.frames = {DataFrame({}, u"A"_s, u"A"_s)};
    build.theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    build.timeRange = TimeRange{kModelFetchedAt.addSecs(-3600), kModelFetchedAt, std::nullopt};
    build.isStale = stale;
    if (stale)
        build.staleTimestamp = kModelFetchedAt;
    return build;
}

// Counts the rebuilds a step causes: the base's announcement and the model's own.
class RebuildCount {
public:
    // The own signal is looked up by name at run time. A name the model does not have leaves that
    // spy at 0, so take() returns -1 after the first rebuild.
    explicit RebuildCount(PanelModelBase *model, const char *ownSignal)
        : m_shown(model, &PanelModelBase::shownChanged)
        , m_own(ownSignal ? std::make_unique<QSignalSpy>(model, ownSignal) : nullptr)
    {
    }

    // The rebuilds since the last call; -1 when the two counts disagree.
    int take()
    {
        const auto shown = static_cast<int>(m_shown.count());
        // Without an own signal the base's count stands in for it, so the two agree by
        // construction.
        const int own = m_own ? static_cast<int>(m_own->count()) : shown;
        // Both spies are emptied so that the next call counts its own step alone. With 1 base
        // announcement and 2 own ones the result is -1, which fails a check for 1 as well as one
        // for 0.
        m_shown.clear();
        if (m_own)
            m_own->clear();
        return shown == own ? shown : -1;
    }

private:
    QSignalSpy m_shown;
    std::unique_ptr<QSignalSpy> m_own;
};

TEST(PanelModelBase, EveryModelReadsTheChromeFieldsFromItsInput)
{
    for (const ModelKind &kind : panelModelKinds()) {
        SCOPED_TRACE(kind.type);
        const std::unique_ptr<PanelModelBase> model = kind.make();
        // Reads go through the property system, by the names QML uses. An unknown name would give
        // an invalid value that converts to an empty string, false or 0, so the defaults alone
        // prove little; the filled values after setInput show that the properties exist.
        QObject &object = *model;
        EXPECT_EQ(object.property("title").toString(), QString());
        EXPECT_EQ(object.property("hasLinks").toBool(), false);
        EXPECT_EQ(object.property("isStale").toBool(), false);
        EXPECT_FALSE(object.property("staleTimestamp").isValid());
        EXPECT_EQ(object.property("panelId").toInt(), 0);

        PanelInput input(modelBaseBuild(QString::fromUtf8(kind.type), u"Boiler feed"_s, true, true));
        model->setInput(&input);
        EXPECT_EQ(object.property("title").toString(), u"Boiler feed"_s);
        EXPECT_EQ(object.property("hasLinks").toBool(), true);
        EXPECT_EQ(object.property("isStale").toBool(), true);
        EXPECT_EQ(object.property("staleTimestamp").toDateTime(), kModelFetchedAt);
        EXPECT_EQ(object.property("panelId").toInt(), 12);

        // An empty link list is no links; a fresh build has no stale time.
        PanelBuild fresh = modelBaseBuild(QString::fromUtf8(kind.type), u"Boiler return"_s, false, false);
        fresh.panel.links = QList<PanelLink>{};
        // The model is not told about this build; it has to follow the input it already holds and
        // drop the links and the stale time.
        input.setBuild(fresh);
        EXPECT_EQ(object.property("title").toString(), u"Boiler return"_s);
        EXPECT_EQ(object.property("hasLinks").toBool(), false);
        EXPECT_EQ(object.property("isStale").toBool(), false);
        EXPECT_FALSE(object.property("staleTimestamp").isValid());
    }
}

TEST(PanelModelBase, EachChangeRebuildsOnceAndAnEqualValueNot)
{
    for (const ModelKind &kind : panelModelKinds()) {
        SCOPED_TRACE(kind.type);
        const QString type = QString::fromUtf8(kind.type);
        const std::unique_ptr<PanelModelBase> model = kind.make();
        RebuildCount rebuilds(model.get(), kind.ownSignal);
        // Counts changes of the input object itself, apart from rebuilds: setting the same pointer
        // twice must announce it once.
        QSignalSpy inputChanged(model.get(), &PanelModelBase::inputChanged);
        PanelInput input(modelBaseBuild(type, u"Boiler feed"_s, false, false));
        PanelInput other(modelBaseBuild(type, u"Boiler return"_s, false, false));

        model->setInput(&input);
        EXPECT_EQ(rebuilds.take(), 1) << "new input";
        model->setInput(&input);
        EXPECT_EQ(rebuilds.take(), 0) << "same input";
        EXPECT_EQ(inputChanged.count(), 1);

        // The title stays the same here; the link and the stale state are what differ.
        input.setBuild(modelBaseBuild(type, u"Boiler feed"_s, true, true));
        EXPECT_EQ(rebuilds.take(), 1) << "changed input";

        model->setInScope(true);
        EXPECT_EQ(rebuilds.take(), 1) << "into a scope";
        model->setInScope(true);
        EXPECT_EQ(rebuilds.take(), 0) << "same scope";
        model->setInScope(false);
        EXPECT_EQ(rebuilds.take(), 1) << "out of the scope";

        model->setColors(ds::FernloColors::light());
        EXPECT_EQ(rebuilds.take(), 1) << "new colours";
        // light() is called anew, so the setter has to compare the colours by value for this to
        // cause no rebuild.
        model->setColors(ds::FernloColors::light());
        EXPECT_EQ(rebuilds.take(), 0) << "same colours";

        // Another input: the old one's changes no longer reach the model.
        model->setInput(&other);
        EXPECT_EQ(rebuilds.take(), 1) << "another input";
        // The old input is still alive and does change, so a connection left over from it would
        // show up as a rebuild.
        input.setBuild(modelBaseBuild(type, u"Boiler feed"_s, false, false));
        EXPECT_EQ(rebuilds.take(), 0) << "the old input";
        model->setInput(nullptr);
        EXPECT_EQ(rebuilds.take(), 1) << "no input";
        EXPECT_EQ(model->property("title").toString(), QString());
    }
}

// A build of new frames with the same rows (a push of the same values) leaves
// what the piechart, the table and the state timeline draw as it was, so
// their painted items do not repaint; a changed value is announced once.
TEST(PanelModelBase, NewFramesOfTheSameRowsChangeNothingDrawn)
{
    // Builds two rows a minute apart, f1 with the value 1 and f2 with the value passed in. Each
    // call makes new frames, so two builds with the same argument are equal in content but are
    // separate objects.
    const auto build = [](const QString &type, double second) {
        PanelBuild b = modelBaseBuild(type, u"Filters"_s, false, false);
        const qint64 start = kModelFetchedAt.addSecs(-600).toMSecsSinceEpoch();
        FieldValues times(true);
        FieldValues values;
        FieldValues names;
        for (int i = 0; i < 2; ++i) {
            times.appendNumber(double(start + i * 60'000));
            values.appendNumber(i == 0 ? 1 : second);
            names.appendString(i == 0 ? u"f1"_s : u"f2"_s);
        }
        b.frames = {DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"tag"_s, FieldType::string, names),
                               Field(u"value"_s, FieldType::number, values)},
                              u"A"_s, u"A"_s)};
        return b;
    };
    const QList<std::pair<const char *, const char *>> kinds{
        {"piechart", SIGNAL(changed())}, {"table", SIGNAL(columnsChanged())}};
    for (const auto &[type, signal] : kinds) {
        SCOPED_TRACE(type);
        // Both types have to stay in panelModelKinds, since the iterator found is dereferenced
        // directly.
        const ModelKind &kind = *std::find_if(panelModelKinds().cbegin(), panelModelKinds().cend(),
                                              [&](const ModelKind &k) { return qstrcmp(k.type, type) == 0; });
        const std::unique_ptr<PanelModelBase> model = kind.make();
        PanelInput input(build(QString::fromUtf8(type), 2));
        model->setInput(&input);
        // Attached after the first setInput, so the first drawing is not counted.
        QSignalSpy drawn(model.get(), signal);
        input.setBuild(build(QString::fromUtf8(type), 2));
        EXPECT_EQ(drawn.count(), 0) << "the same rows";
        input.setBuild(build(QString::fromUtf8(type), 3));
        EXPECT_EQ(drawn.count(), 1) << "a changed value";
    }

    StateTimelineModel timeline;
    PanelInput input(build(u"state-timeline"_s, 2));
    timeline.setInput(&input);
    const StateTimelineLanes lanes = timeline.lanes();
    ASSERT_FALSE(lanes->isEmpty());
    input.setBuild(build(u"state-timeline"_s, 2));
    // This compares the lanes values themselves, while the last check dereferences both and
    // compares contents. The copy taken before the rebuilds must therefore still reach the old
    // lanes.
    EXPECT_EQ(timeline.lanes(), lanes) << "the painter sees the same lanes";
    input.setBuild(build(u"state-timeline"_s, 3));
    EXPECT_NE(*timeline.lanes(), *lanes);
}

TEST(PanelModelBase, QmlSettingTheFirstValuesRebuildsOnceAtCompletion)
{
    for (const ModelKind &kind : panelModelKinds()) {
        SCOPED_TRACE(kind.type);
        const std::unique_ptr<PanelModelBase> model = kind.make();
        RebuildCount rebuilds(model.get(), kind.ownSignal);
        PanelInput input(modelBaseBuild(QString::fromUtf8(kind.type), u"Boiler feed"_s, true, false));

        // Follows the calls QML makes around the first property assignments. Between classBegin
        // and componentComplete the setters store their values without a rebuild, so three setters
        // cost one rebuild at completion; outside that bracket each would cause its own, as the
        // test above counts.
        model->classBegin();
        model->setInput(&input);
        model->setInScope(true);
        model->setColors(ds::FernloColors::light());
        EXPECT_EQ(rebuilds.take(), 0);
        model->componentComplete();
        EXPECT_EQ(rebuilds.take(), 1);
        EXPECT_TRUE(model->hasLinks());
    }
}

// The row's compact form and the timeline's instrument palette are the
// shared scope under their own names.
TEST(PanelModelBase, ModelsThatNameTheScopeTheirOwnWayFollowIt)
{
    RowPanelModel row;
    // Compact density alone does not make the row compact: it also takes the scope, as the next
    // checks show. The spy comes after this call, so it counts the scope changes alone.
    row.setDensity(ds::InstrumentDensity::compact);
    QSignalSpy layout(&row, &RowPanelModel::layoutChanged);
    EXPECT_FALSE(row.compact());
    row.setInScope(true);
    EXPECT_TRUE(row.compact());
    EXPECT_EQ(layout.count(), 1);
    row.setInScope(false);
    EXPECT_FALSE(row.compact());
    EXPECT_EQ(layout.count(), 2);

    StateTimelineModel timeline;
    PanelInput input(modelBaseBuild(u"state-timeline"_s, u"Valves"_s, false, false));
    timeline.setInput(&input);
    const int builds = timeline.buildCount();
    QSignalSpy scope(&timeline, &PanelModelBase::inScopeChanged);
    // Written by name as QML would do it; setProperty returns true only for a declared property
    // that takes the value. The write has to arrive as the base's scope, with one scope signal and
    // one build.
    EXPECT_TRUE(timeline.setProperty("instrumentPalette", true));
    EXPECT_TRUE(timeline.inScope());
    EXPECT_TRUE(timeline.property("instrumentPalette").toBool());
    EXPECT_EQ(scope.count(), 1);
    EXPECT_EQ(timeline.buildCount(), builds + 1);
}

} // namespace
