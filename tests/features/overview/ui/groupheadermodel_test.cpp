// A group card's header: where title, status element and note stand by
// width, and how often the widths are measured.
#include "features/overview/ui/groupheadermodel.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

TEST(GroupHeaderPlacement, RightEdgeByWidth)
{
    // Title 200 (199.4 measured), status 60, note 120, collapsible: one row
    // without the note needs 288, with it 416.
    struct Case {
        const char *what;
        double width;
        std::optional<double> status;
        std::optional<double> note;
        GroupHeaderLayout layout;
        double titleWidth;
        double noteWidth;
    };
    using L = GroupHeaderLayout;
    const Case cases[] = {
        {"title takes what the status and the chevron leave", 400, 60.0, std::nullopt,
         L{true, true, false, false, false}, 312, 0},
        {"status below: the title runs to the chevron", 287, 60.0, std::nullopt, L{true, false, true, false, false},
         267, 0},
        {"note in the row: title at its own width, the note takes the rest", 500, 60.0, 120.0,
         L{true, true, false, true, false}, 200, 500 - 200 - 68 - 8 - 20},
        {"note exactly fits", 416, 60.0, 120.0, L{true, true, false, true, false}, 200, 120},
        {"note below, status still beside the title", 415, 60.0, 120.0, L{true, true, false, false, true}, 327, 0},
        {"status and note below", 250, 60.0, 120.0, L{true, false, true, false, true}, 230, 0},
        {"a chip-less card with a note", 400, std::nullopt, 120.0, L{true, false, false, true, false}, 200, 172},
        {"no status, no note", 100, std::nullopt, std::nullopt, L{true, false, false, false, false}, 80, 0},
    };
    for (const Case &c : cases) {
        const GroupHeaderPlacement p = groupHeaderPlacement({c.width, 199.4, false, c.status, c.note, true});
        EXPECT_EQ(p.layout, c.layout) << c.what;
        EXPECT_DOUBLE_EQ(p.titleWidth, c.titleWidth) << c.what;
        EXPECT_DOUBLE_EQ(p.noteWidth, c.noteWidth) << c.what;
    }
    // Not collapsible: no chevron to leave room for.
    EXPECT_DOUBLE_EQ(groupHeaderPlacement({300, 100, false, 60.0, std::nullopt, false}).titleWidth, 232);
}

TEST(GroupHeaderModel, MeasuresOncePerTextAndFontAndAgainAfterAFontChange)
{
    QStringList measured;
    GroupHeaderModel model(
        [&](const QString &text, const QFont &) {
            measured.append(text);
            return 10.0 * text.size();
        },
        nullptr);
    model.setTitle(u"Filtration"_s);
    model.setStatusPill(true);
    model.setStatusText(u"OK"_s);
    model.setCollapsible(true);
    model.setNote(u"all normal"_s);
    measured.clear();

    // Widths change on every resize: nothing but the shown note is measured.
    for (const double width : {300.0, 600.0, 900.0})
        model.setWidth(width);
    EXPECT_EQ(measured, (QStringList{u"all normal"_s, u"all normal"_s, u"all normal"_s}));
    EXPECT_TRUE(model.noteInRow()) << "100 + 8 + 32 + 8 + 100 + 20 fits 300";
    EXPECT_DOUBLE_EQ(model.titleWidth(), 100);

    // A new status label is measured; the title is not.
    measured.clear();
    model.setStatusText(u"WARNING"_s);
    EXPECT_EQ(measured, (QStringList{u"WARNING"_s, u"all normal"_s}));

    // Without a note nothing but a changed key is measured.
    model.setNote(QString());
    measured.clear();
    model.setWidth(120);
    EXPECT_TRUE(measured.isEmpty());
    EXPECT_TRUE(model.statusBelow()) << "100 + 8 + 82 + 20 is wider than 120";

    // A larger type scale is another font: both measured again.
    model.setTypography(ds::FernloTypography::scaled(1.2));
    EXPECT_EQ(measured, (QStringList{u"Filtration"_s, u"WARNING"_s}));

    // The system font changed: the next layout measures again.
    measured.clear();
    const QFont before = QGuiApplication::font();
    QFont changed = before;
    changed.setPointSizeF(before.pointSizeF() + 1);
    QGuiApplication::setFont(changed);
    EXPECT_TRUE(measured.isEmpty()) << "nothing is laid out by the change itself";
    model.setWidth(500);
    QGuiApplication::setFont(before);
    EXPECT_EQ(measured, (QStringList{u"Filtration"_s, u"WARNING"_s}));
}

// A title style replaces the title's default and is measured as given: a
// larger type set (a text scale on the board) leaves it as it is.
TEST(GroupHeaderModel, ATitleStyleIsUsedAsGivenWithoutTheTypeScale)
{
    QList<int> sizes;
    GroupHeaderModel model(
        [&](const QString &, const QFont &font) {
            sizes.append(font.pixelSize());
            return 100.0;
        },
        nullptr);
    model.setTitle(u"Filtration"_s);
    EXPECT_EQ(model.titleFont().pixelSize(), 13) << "none given: the 13 px semibold style";
    model.setTypography(ds::FernloTypography::scaled(1.0).withTextScale(1.3));
    EXPECT_EQ(model.titleFont().pixelSize(), 17);

    sizes.clear();
    model.setTitleStyle(ds::FernloTypography::scaled(1.0).wallMountHero().overline);
    EXPECT_EQ(model.titleFont().pixelSize(), 18);
    EXPECT_NEAR(model.titleFont().letterSpacing(), 0.8, 0.01);
    EXPECT_EQ(sizes, QList<int>{18});
    model.setTypography(ds::FernloTypography::scaled(1.0));
    EXPECT_EQ(model.titleFont().pixelSize(), 18);
}

} // namespace
