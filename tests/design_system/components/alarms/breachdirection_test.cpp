/*
 * Checks the fixed wordings for a breach direction: the word, the arrow and the full sentence.
 */
#include "design_system/components/alarms/breachdirection.h"

#include <gtest/gtest.h>

using namespace korvo::ds;

TEST(BreachDirectionWords, WordsArrowsAndSentences)
{
    struct Case {
        BreachDirection direction;
        const char *word;
        QString arrow;
        const char *sentence;
    };
    // At the limit there is no arrow, and the sentence leaves out the limit text although it is
    // still passed in. The narrow literals are read as UTF-8 because of the degree sign.
    const Case cases[] = {
        {BreachDirection::above, "above", QStringLiteral("\u25B2"), "92.4 °C above limit 85 °C"},
        {BreachDirection::below, "below", QStringLiteral("\u25BC"), "92.4 °C below limit 85 °C"},
        {BreachDirection::at, "at", QString(), "92.4 °C at limit"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BreachDirectionWords::word(c.direction), QString::fromUtf8(c.word));
        EXPECT_EQ(BreachDirectionWords::arrow(c.direction), c.arrow);
        EXPECT_EQ(BreachDirectionWords::sentence(c.direction, QStringLiteral("92.4 °C"), QStringLiteral("85 °C")),
                  QString::fromUtf8(c.sentence));
    }
}
