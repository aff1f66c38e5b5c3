// The sections picker: its texts and tiles from a fake DashboardSections,
// "Show all sections", the dialog and sheet forms, toggling a tile by click
// and by key, and pictures when KORVO_SECTIONS_PNG_DIR names a folder.
#include "features/dashboard_viewer/state/dashboardsections.h"
#include "features/dashboard_viewer/ui/sectionspicker.h"
#include "features/dashboard_viewer/ui/sectionspickermodel.h"
#include "korvomodalroute.h"

#include "design_system/theme/fernlo.h"
#include "modal/modalshell.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The viewer's sections as a plain table: every change is applied at once
// and announced, as the viewer's body does it.
class PickerTestSections : public DashboardSections {
public:
    // A section has no id of its own here. Its place in the list gives it: the first is row 100,
    // the second 101, and so on.
    struct Entry {
        QString title;
        bool collapsed = false;
        SectionCounts counts;
    };
    explicit PickerTestSections(QList<Entry> entries)
        : m_entries(std::move(entries))
    {
    }

    // Builds the panels anew on each call from the current entries, setting only id, type and
    // title. The collapsed state and the tallies are reached through isCollapsed and countsOf.
    [[nodiscard]] QList<Panel> sections() const override
    {
        QList<Panel> panels;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            Panel panel;
            panel.id = 100 + static_cast<int>(i);
            panel.type = u"row"_s;
            panel.title = m_entries.at(i).title;
            panels.append(panel);
        }
        return panels;
    }
    [[nodiscard]] bool isCollapsed(int rowId) const override { return entry(rowId).collapsed; }
    // The state is changed before the signal goes out, because listeners read the sections again
    // while handling it and would otherwise see the old value. The call is recorded even if it
    // changes nothing, so a needless call shows up in a test.
    void setCollapsed(int rowId, bool collapsed) override
    {
        calls.append({rowId, collapsed});
        m_entries[rowId - 100].collapsed = collapsed;
        Q_EMIT changed();
    }
    [[nodiscard]] SectionCounts countsOf(int rowId) const override { return entry(rowId).counts; }
    // Stands for a change that does not come from the picker, so it announces itself but leaves no
    // trace in calls.
    void setCounts(int rowId, SectionCounts counts)
    {
        m_entries[rowId - 100].counts = counts;
        Q_EMIT changed();
    }

    // Every setCollapsed call in order, so tests can check which sections were changed, in what
    // sequence, and that no others were touched.
    QList<std::pair<int, bool>> calls;

private:
    // The id must be one handed out by sections(), from 100 up to 100 plus the number of entries
    // less one.
    [[nodiscard]] const Entry &entry(int rowId) const { return m_entries.at(rowId - 100); }
    QList<Entry> m_entries;
};

// Rows 101 and 103 start collapsed, which gives the "2 of 5" in the tests. The tallies are chosen
// to differ: row 102 has only the last two kinds, which earn no chips, and row 104 has none at
// all.
QList<PickerTestSections::Entry> pickerTestFive()
{
    return {{u"Intake and screening"_s, false, {0, 1, 0, 0, 0, 4}},
            {u"Coagulation"_s, true, {2, 0, 3, 0, 0, 6}},
            {u"Filtration"_s, false, {0, 0, 0, 0, 2, 5}},
            {u"Chemical dosing"_s, true, {0, 0, 0, 1, 0, 3}},
            {u"Clearwell and distribution pumps"_s, false, {}}};
}

TEST(SectionsPickerTexts, StatusLineTilesAndSpokenLabels)
{
    EXPECT_EQ(sectionsPickerStatus(0, 3), u"Every section is showing."_s);
    EXPECT_EQ(sectionsPickerStatus(2, 5), u"2 of 5 sections are hidden."_s);
    // The wording has no singular form, so a lone hidden section still reads "sections are".
    EXPECT_EQ(sectionsPickerStatus(1, 1), u"1 of 1 sections are hidden."_s);

    PickerTestSections sections(pickerTestFive());
    const QList<SectionsPickerTile> tiles = sectionsPickerTiles(sections);
    ASSERT_EQ(tiles.size(), 5);
    EXPECT_EQ(tiles.at(1).rowId, 101);
    EXPECT_EQ(tiles.at(1).stateWord(), u"Hidden"_s);
    EXPECT_EQ(tiles.at(0).stateWord(), u"Showing"_s);
    // Only tallies above zero that have a chip are spoken. The entry's zero counts and its final 6
    // are left out.
    EXPECT_EQ(tiles.at(1).spokenLabel(), u"Coagulation, 2 alarms, 3 stale"_s);
    EXPECT_EQ(tiles.at(4).spokenLabel(), u"Clearwell and distribution pumps"_s);
    EXPECT_TRUE(tiles.at(0).hasChips());
    EXPECT_FALSE(tiles.at(2).hasChips()) << "only no-limits and reading tallies";
    EXPECT_FALSE(tiles.at(4).hasChips());
}

TEST(SectionsPickerTexts, TheModelFollowsTheSectionsAndShowAllOpensTheCollapsedInOrder)
{
    PickerTestSections sections(pickerTestFive());
    SectionsPickerModel model;
    // The model reads from this object through a pointer, so sections is declared first and
    // outlives it.
    model.setSections(&sections);
    EXPECT_EQ(model.statusLine(), u"2 of 5 sections are hidden."_s);
    EXPECT_TRUE(model.showAllEnabled());

    // Row 100 was showing, so toggling it hides a third section and gives showAll one more to
    // open.
    model.toggle(100);
    EXPECT_EQ(model.statusLine(), u"3 of 5 sections are hidden."_s);
    // Drops the record of the toggle, so that the comparison below sees only what showAll does.
    sections.calls.clear();
    QSignalSpy rebuilt(&model, &SectionsPickerModel::rebuilt);
    model.showAll();
    // Only the collapsed rows are opened, in section order. Rows 102 and 104 are already open and
    // get no call.
    EXPECT_EQ(sections.calls, (QList<std::pair<int, bool>>{{100, false}, {101, false}, {103, false}}));
    EXPECT_EQ(model.statusLine(), u"Every section is showing."_s);
    EXPECT_FALSE(model.showAllEnabled());
    // At least one rebuild is required. How many the three changes cause is left open.
    EXPECT_GE(rebuilt.count(), 1);

    // A change made elsewhere (new tallies) rebuilds the picker too.
    sections.setCounts(104, {1, 0, 0, 0});
    EXPECT_TRUE(model.tiles().at(4).hasChips());
    // The limit itself belongs to the dialog: 600 is no longer a sheet, 599 still is.
    EXPECT_FALSE(sectionsPickerIsSheet(600));
    EXPECT_TRUE(sectionsPickerIsSheet(599));
}

class SectionsPickerView : public ::testing::Test {
protected:
    SectionsPickerView() { qml.settler = [] { korvo::testing::settleUntilQuiet(); }; }
    // Can be called more than once in a test, but an earlier picker must be closed first: it works
    // on the sections object that this call replaces. Each call also makes a new done flag, so a
    // picker closed before cannot mark the new one as finished.
    void open(int width, QList<PickerTestSections::Entry> entries, int height = 900)
    {
        sections = std::make_unique<PickerTestSections>(std::move(entries));
        ASSERT_TRUE(shell.show(QSize(width, height)));
        done = std::make_shared<bool>(false);
        task.emplace(openPicker(shell.branch(), width, sections.get(), done));
        qml.settle();
    }
    // A static function that takes all it needs as parameters, so the coroutine keeps its own
    // copies across the wait. The flag is shared because it is written only after the picker has
    // closed, and sharing keeps it alive until then.
    static QCoro::Task<> openPicker(QQuickItem *context, double width, DashboardSections *sections,
                                    std::shared_ptr<bool> done)
    {
        QCoro::Task<> shown = showSectionsPicker(context, width, sections);
        co_await std::move(shown);
        *done = true;
    }
    // An absent status line reads as an empty string, which matches none of the expected
    // sentences.
    [[nodiscard]] QString status() const
    {
        QQuickItem *line = qml.item(u"sections-picker-status"_s);
        return line ? line->property("text").toString() : QString();
    }
    [[nodiscard]] bool showAllEnabled() const
    {
        QQuickItem *button = qml.item(u"sections-picker-show-all"_s);
        return button && button->isEnabled();
    }
    // Looks the tile up on each call. Tests ask again after a change, since the rebuild may have
    // replaced the item.
    [[nodiscard]] QQuickItem *tile(int rowId) const { return qml.item(u"section-tile-%1"_s.arg(rowId)); }
    // Closes any open picker, then settles so the waiting coroutine can finish while the sections
    // still exist, and only then drops the task. The picture test calls it between openings too,
    // so it has to work with nothing open.
    void TearDown() override
    {
        for (modal::KorvoModalRoute *route : shell.routes())
            route->dismiss();
        qml.settle();
        task.reset();
    }

    // The order of these members matters. The shell is built on the fixture, and members are
    // destroyed in reverse, so the task goes before the sections it uses and the shell before the
    // fixture.
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    korvo::testing::ModalShell shell{qml};
    std::unique_ptr<PickerTestSections> sections;
    std::optional<QCoro::Task<>> task;
    std::shared_ptr<bool> done;
};

TEST_F(SectionsPickerView, AllOpenSaysSoAndShowAllIsDisabled)
{
    open(1000, {{u"Intake"_s, false, {}}, {u"Filtration"_s, false, {}}, {u"Dosing"_s, false, {}}});
    EXPECT_EQ(status(), u"Every section is showing."_s);
    EXPECT_FALSE(showAllEnabled());
    // Clicking the disabled button must reach no section, not even with a call that would change
    // nothing.
    qml.click(u"sections-picker-show-all"_s);
    EXPECT_TRUE(sections->calls.isEmpty());
}

TEST_F(SectionsPickerView, ShowAllOpensBothAndThePickerStaysOpen)
{
    open(1000, pickerTestFive());
    EXPECT_EQ(status(), u"2 of 5 sections are hidden."_s);
    ASSERT_TRUE(showAllEnabled());
    qml.click(u"sections-picker-show-all"_s);
    EXPECT_EQ(sections->calls, (QList<std::pair<int, bool>>{{101, false}, {103, false}}));
    EXPECT_EQ(status(), u"Every section is showing."_s);
    EXPECT_FALSE(showAllEnabled());
    EXPECT_EQ(shell.routes().size(), 1) << "the picker stays open";
    // The coroutine is still waiting on the picker, which confirms from the caller's side that it
    // has not closed.
    EXPECT_FALSE(*done);
}

TEST_F(SectionsPickerView, ChipsOnlyForAlarmWarningStaleAndNoDataTallies)
{
    open(1000, pickerTestFive());
    // Row 103 has a single tally of the fourth kind and still gets chips, while row 102 has seven
    // in the last two kinds and gets none.
    const struct {
        int rowId;
        bool chips;
    } table[] = {{100, true}, {101, true}, {102, false}, {103, true}, {104, false}};
    for (const auto &row : table) {
        SCOPED_TRACE(row.rowId);
        ASSERT_TRUE(tile(row.rowId));
        EXPECT_EQ(korvo::testing::QmlFixture::itemIn(tile(row.rowId), u"section-tile-chips"_s, true) != nullptr,
                  row.chips);
    }
}

TEST_F(SectionsPickerView, TappingOrPressingSpaceOnATileTogglesIt)
{
    open(1000, pickerTestFive());
    QQuickItem *coagulation = tile(101);
    ASSERT_TRUE(coagulation);
    // Reads the tile as assistive technology would: a check box whose name includes the tallies
    // and whose checked state means the section is showing. Coagulation starts hidden, so it is
    // unchecked.
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(coagulation);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->role(), QAccessible::CheckBox);
    EXPECT_EQ(node->text(QAccessible::Name), u"Coagulation, 2 alarms, 3 stale"_s);
    EXPECT_FALSE(node->state().checked) << "on only while showing";

    qml.click(coagulation);
    EXPECT_EQ(sections->calls, (QList<std::pair<int, bool>>{{101, false}}));
    EXPECT_EQ(status(), u"1 of 5 sections are hidden."_s);
    // Fetched again after the toggle, as the earlier pointer may belong to a tile that was
    // replaced.
    coagulation = tile(101);
    ASSERT_TRUE(coagulation);
    EXPECT_EQ(korvo::testing::QmlFixture::itemIn(coagulation, u"section-tile-state"_s)->property("text"),
              u"Showing"_s);

    QQuickItem *intake = tile(100);
    ASSERT_TRUE(intake);
    // The key is sent to the window, which hands it to the item with focus, so the tile needs
    // focus first.
    intake->forceActiveFocus();
    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    qml.settle();
    // Only the last call is compared, since the click on row 101 is already in the list. Hiding
    // row 100 brings the count back from 1 to 2.
    EXPECT_EQ(sections->calls.last(), (std::pair<int, bool>{100, true}));
    EXPECT_EQ(status(), u"2 of 5 sections are hidden."_s);
    EXPECT_EQ(shell.routes().size(), 1);
}

TEST_F(SectionsPickerView, SheetOnCompactWithoutCloseDialogOtherwiseWithOne)
{
    // 599 is the widest window that still gets the sheet. It has no close button, so the test
    // dismisses it through its route.
    open(599, pickerTestFive());
    ASSERT_EQ(shell.routes().size(), 1);
    EXPECT_EQ(shell.routes().first()->kind(), modal::KorvoModalRoute::BottomSheet);
    EXPECT_TRUE(qml.visibleItem(u"sections-picker-content"_s));
    EXPECT_FALSE(qml.visibleItem(u"sections-picker-close"_s));
    shell.routes().first()->dismiss();
    qml.settle();
    // The flag turns true only once the picker's task has ended, so this shows that dismissing
    // lets the caller go on.
    EXPECT_TRUE(*done);

    for (const int width : {900, 1400}) {
        open(width, pickerTestFive());
        ASSERT_EQ(shell.routes().size(), 1);
        EXPECT_NE(shell.routes().first()->kind(), modal::KorvoModalRoute::BottomSheet);
        QQuickItem *dialog = qml.item(u"sections-picker-dialog"_s);
        ASSERT_TRUE(dialog);
        // The dialog has the same width of 520 in both windows, and its height may not go beyond
        // 640.
        EXPECT_EQ(dialog->width(), 520);
        EXPECT_LE(dialog->height(), 640);
        ASSERT_TRUE(qml.visibleItem(u"sections-picker-close"_s));
        qml.click(u"sections-picker-close"_s);
        EXPECT_TRUE(shell.routes().isEmpty());
        EXPECT_TRUE(*done);
    }
}

TEST_F(SectionsPickerView, ManySectionsScrollInsideTheDialog)
{
    // Twenty sections are enough to exceed the dialog's greatest height. Every third one starts
    // collapsed, so the "Show all" button has something to do.
    QList<PickerTestSections::Entry> many;
    for (int i = 0; i < 20; ++i)
        many.append({u"Section %1"_s.arg(i + 1), i % 3 == 0, {i % 4, 0, i % 2, 0}});
    open(1000, many);
    QQuickItem *dialog = qml.item(u"sections-picker-dialog"_s);
    ASSERT_TRUE(dialog);
    // Exactly 640 here, where the five-section dialog only had to stay within it: the content has
    // reached the limit and must scroll.
    EXPECT_EQ(dialog->height(), 640);
    QQuickItem *showAll = qml.visibleItem(u"sections-picker-show-all"_s);
    ASSERT_TRUE(showAll);
    // The button's lower edge is mapped into the dialog's coordinates, so it can be compared with
    // the dialog's height directly.
    const QPointF bottom = showAll->mapToItem(dialog, QPointF(0, showAll->height()));
    EXPECT_LE(bottom.y(), dialog->height()) << "the button stays inside the dialog";
}

TEST_F(SectionsPickerView, Pictures)
{
    // Empty when the variable is not set, and then no files are written to a folder of the
    // caller's choice.
    const QString out = qEnvironmentVariable("KORVO_SECTIONS_PNG_DIR");
    // Two widths in two appearances make four pictures. 1000 lies above the sheet limit of 600 and
    // 420 below it.
    for (const auto &[width, form] : {std::pair{1000, "dialog"}, std::pair{420, "sheet"}}) {
        for (const auto &[mode, name] : {std::pair{ds::AppearanceMode::dark, "dark"}, std::pair{ds::AppearanceMode::light, "light"}}) {
            open(width, pickerTestFive(), 800);
            const QString file = u"picker-%1-%2"_s.arg(QLatin1String(form), QLatin1String(name));
            qml.picture(u"sectionspicker"_s, file, mode);
            if (!out.isEmpty()) {
                QDir().mkpath(out);
                // Removes the old picture first, so a failed save cannot leave an earlier one
                // behind looking like a new result.
                QFile::remove(out + u'/' + file + u".png"_s);
                EXPECT_TRUE(qml.window->grabWindow().save(out + u'/' + file + u".png"_s));
            }
            // Closes this picker before the next round replaces the sections it reads. The test
            // framework calls TearDown once more at the end, when nothing is left open.
            TearDown();
        }
    }
}

} // namespace
