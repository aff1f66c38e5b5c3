#include "design_system/color/fernlobrandcolor.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

TEST(FernloBrandColorTest, NamesMapToTheCurrentColours)
{
    for (const FernloColors *colors : {&FernloColors::dark(), &FernloColors::light(), &FernloColors::highContrast()}) {
        const std::pair<QString, QColor> cases[] = {
            {u"green"_s, colors->success},         {u"red"_s, colors->critical},
            {u"orange"_s, colors->warning},        {u"yellow"_s, colors->warning},
            {u"blue"_s, colors->accent},           {u"dark-red"_s, colors->criticalDeep},
        };
        for (const auto &[name, expected] : cases)
            EXPECT_EQ(fernloBrandColor(name, *colors), expected) << name.toStdString();
    }
    EXPECT_EQ(fernloBrandColor(u"red"_s, FernloColors::light())->rgba(), 0xFFDC2626u);
}

TEST(FernloBrandColorTest, OtherNamesGiveNone)
{
    for (const QString &name : {u"Green"_s, u"RED"_s, u""_s, u"purple"_s, u"dark red"_s, u" green"_s})
        EXPECT_FALSE(fernloBrandColor(name, FernloColors::dark())) << name.toStdString();
}

} // namespace
