/*
 * Checks the time picker's model without a window: keys go in through handleKey(), and the time,
 * the active field and the chosen signal are read back. A table of key runs covers typing,
 * stepping and moving between the fields. The second test covers the two-digit texts, the keys the
 * model leaves alone, Enter and an invalid opening time.
 */
#include "korvotimepickermodel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace korvo::modal;

namespace {

// A key press as handleKey() takes it. The text is empty for keys that type nothing, and points to
// a string literal, so nobody frees it.
struct Key
{
    int key;
    const char *text;
};

// Takes '0' to '9' only, as c - '0' is both the step from Qt::Key_0 and the table index: '4' gives
// Qt::Key_4 and "4".
Key digit(char c)
{
    static const char *texts[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    return {Qt::Key_0 + (c - '0'), texts[c - '0']};
}

std::vector<Key> typed(const char *digits)
{
    std::vector<Key> keys;
    for (const char *p = digits; *p; ++p)
        keys.push_back(digit(*p));
    return keys;
}

} // namespace

TEST(KorvoTimePickerModel, TypesStepsAndSwitchesFields)
{
    // Every case starts with the hour active. In the last one the 4 starts a new hour instead of
    // joining the 1 as 14; being above 2 it completes the hour, hence 4:20 with the minute active.
    struct Case
    {
        const char *name;
        QTime initial;
        std::vector<Key> keys;
        QTime want;
        KorvoTimePickerModel::Field active;
    } cases[] = {
        {"two hour digits move on", QTime(12, 0), typed("09"), QTime(9, 0), KorvoTimePickerModel::Minute},
        {"a full time", QTime(12, 0), typed("1430"), QTime(14, 30), KorvoTimePickerModel::Minute},
        {"an hour digit above 2 completes the hour", QTime(12, 0), typed("3"), QTime(3, 0),
         KorvoTimePickerModel::Minute},
        {"a first digit that can go on waits", QTime(12, 0), typed("2"), QTime(2, 0), KorvoTimePickerModel::Hour},
        {"no hour 25", QTime(12, 0), typed("25"), QTime(2, 0), KorvoTimePickerModel::Hour},
        {"a minute digit above 5 completes the minute", QTime(12, 0), typed("127"), QTime(12, 7),
         KorvoTimePickerModel::Minute},
        {"up wraps the hour", QTime(23, 15), {{Qt::Key_Up, ""}}, QTime(0, 15), KorvoTimePickerModel::Hour},
        {"down wraps the minute only", QTime(5, 0), {{Qt::Key_Right, ""}, {Qt::Key_Down, ""}}, QTime(5, 59),
         KorvoTimePickerModel::Minute},
        {"left goes back to the hour", QTime(5, 0), {{Qt::Key_Right, ""}, {Qt::Key_Left, ""}, {Qt::Key_Up, ""}},
         QTime(6, 0), KorvoTimePickerModel::Hour},
        {"colon moves to the minute", QTime(5, 0), {{Qt::Key_Colon, ":"}, digit('4'), digit('5')}, QTime(5, 45),
         KorvoTimePickerModel::Minute},
        {"backspace undoes a half-typed field", QTime(8, 20), {digit('1'), {Qt::Key_Backspace, ""}}, QTime(8, 20),
         KorvoTimePickerModel::Hour},
        {"stepping ends typing", QTime(8, 20), {digit('1'), {Qt::Key_Up, ""}, digit('4')}, QTime(4, 20),
         KorvoTimePickerModel::Minute},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KorvoTimePickerModel model(c.initial);
        // A key must be reported as handled even when it changes nothing: in "no hour 25" the 5 is
        // taken and the hour stays 2.
        for (const Key &k : c.keys)
            EXPECT_TRUE(model.handleKey(k.key, QString::fromLatin1(k.text)));
        EXPECT_EQ(model.time(), c.want);
        EXPECT_EQ(model.activeField(), c.active);
    }
}

TEST(KorvoTimePickerModel, ShowsTwoDigitsLeavesOtherKeysAndChoosesOnEnter)
{
    KorvoTimePickerModel model(QTime(7, 5));
    EXPECT_EQ(model.hourText(), u"07");
    EXPECT_EQ(model.minuteText(), u"05");
    // False leaves the key to the picker around the model, where Tab moves on to the buttons and
    // Escape dismisses.
    EXPECT_FALSE(model.handleKey(Qt::Key_Tab, QString()));
    EXPECT_FALSE(model.handleKey(Qt::Key_Escape, QString()));
    EXPECT_FALSE(model.handleKey(Qt::Key_A, QStringLiteral("a")));
    EXPECT_EQ(model.time(), QTime(7, 5));

    // A spy records only what is emitted after it was made, so it comes before the Enter.
    QSignalSpy chosen(&model, &KorvoTimePickerModel::chosen);
    EXPECT_TRUE(model.handleKey(Qt::Key_Enter, QString()));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toTime(), QTime(7, 5));

    const KorvoTimePickerModel invalid{QTime()};
    // An invalid opening time becomes midnight, so time() still gives a valid one.
    EXPECT_EQ(invalid.time(), QTime(0, 0));
}
