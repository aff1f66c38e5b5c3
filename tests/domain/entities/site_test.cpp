// The backend's site list as the app reads it.
#include "domain/entities/site.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace korvo;
using namespace Qt::StringLiterals;

// Gives parseClients seven elements and expects four sites: a missing, blank or non-text name
// becomes the slug, while an element that is no object or has no text slug is dropped.
TEST(ParseClients, KeepsOrderSkipsElementsWithoutATextSlugAndFallsBackToTheSlug)
{
    const QJsonObject answer = QJsonDocument::fromJson(
        R"({"clients":[{"slug":"a"},{"name":"Only a name"},{"slug":"c","name":""},7,{"slug":3,"name":"Number"},
                       {"slug":"d","name":"Dee"},{"slug":"e","name":false}]})")
                                   .object();
    EXPECT_EQ(parseClients(answer),
              (QList<Site>{{u"a"_s, u"a"_s}, {u"c"_s, u"c"_s}, {u"Dee"_s, u"d"_s}, {u"e"_s, u"e"_s}}));
    // A "clients" value that is not an array reads as an empty list, like a missing one.
    EXPECT_TRUE(parseClients(QJsonObject{{u"clients"_s, u"a"_s}}).isEmpty());
    EXPECT_TRUE(parseClients(QJsonObject{}).isEmpty());
}
