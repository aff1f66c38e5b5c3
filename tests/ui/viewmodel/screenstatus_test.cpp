// The shared screen status, derived from the async value of what a screen
// loads: one table from each kind of async value to its status.
#include "ui/viewmodel/screenstatus.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// An exception_ptr can be read only by throwing it again. The prefix proves that a status got its
// text from this function and not straight from the exception.
QString textOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return u"sorry: "_s + QString::fromUtf8(e.what());
    }
}

// Spells out the fields for the failure message; the phase appears as its number in the enum.
std::string show(const ScreenStatus &s)
{
    return QStringLiteral("{phase %1, \"%2\", stale %3, empty %4}")
        .arg(int(s.phase))
        .arg(s.errorText)
        .arg(s.stale)
        .arg(s.empty)
        .toStdString();
}

} // namespace

TEST(ScreenStatus, EachKindOfAsyncValueHasItsStatus)
{
    using V = AsyncValue<QStringList>;
    const std::exception_ptr boom = std::make_exception_ptr(std::runtime_error("boom"));
    const V some = V::data({u"a"_s});
    const V none = V::data({});
    const QString sorry = u"sorry: boom"_s;
    struct Case {
        const char *what;
        V value;
        ScreenStatus expected;
    };
    // A refresh and a reload, asLoading(false) and asLoading(true), give the same status. Data
    // outlives a failure: the phase stays ready or empty, with the error text set and stale true.
    // Without data a failure stays failed even while trying again, so its message does not give
    // way to the loading phase. The empty flag is kept apart from the phase, so a refresh over
    // empty data is refreshing and still empty.
    const Case cases[] = {
        {"the first load", V::loading(), {ScreenPhase::loading, {}, false, false}},
        {"data", some, {ScreenPhase::ready, {}, false, false}},
        {"empty data", none, {ScreenPhase::empty, {}, false, true}},
        {"a refresh over data", some.asLoading(false), {ScreenPhase::refreshing, {}, false, false}},
        {"a reload over data", some.asLoading(true), {ScreenPhase::refreshing, {}, false, false}},
        {"a refresh over empty data", none.asLoading(false), {ScreenPhase::refreshing, {}, false, true}},
        {"the first load failed", V::error(boom), {ScreenPhase::failed, sorry, false, false}},
        {"try again after a failure", V::error(boom).asLoading(false), {ScreenPhase::failed, sorry, false, false}},
        {"a failed reload keeps the data", V::errorAfter(some, boom), {ScreenPhase::ready, sorry, true, false}},
        {"a failed reload keeps empty data", V::errorAfter(none, boom), {ScreenPhase::empty, sorry, true, true}},
        {"a refresh over stale data", V::errorAfter(some, boom).asLoading(false),
         {ScreenPhase::refreshing, sorry, true, false}},
    };
    for (const Case &c : cases) {
        // The member function pointer serves as the test for emptiness, called on the value's
        // list.
        const ScreenStatus status = screenStatusOf(c.value, &QStringList::isEmpty, textOf);
        EXPECT_EQ(status, c.expected) << c.what << ": " << show(status) << " instead of " << show(c.expected);
    }
    // The predicate may be any callable; without words for it a failure still fails.
    EXPECT_EQ(screenStatusOf(some, [](const QStringList &l) { return l.size() < 2; }, textOf).phase,
              ScreenPhase::empty);
    // A default-constructed ErrorText holds no function to call, so the error text stays empty
    // while the phase is still failed.
    EXPECT_EQ(screenStatusOf(V::error(boom), &QStringList::isEmpty, ErrorText()),
              (ScreenStatus{ScreenPhase::failed, {}, false, false}));
}
