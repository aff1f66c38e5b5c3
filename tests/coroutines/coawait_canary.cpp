// The coroutine forms CONTRIBUTING.md allows under GCC 12, each awaited
// across a real suspension on the event loop. Built with the address and
// undefined-behaviour sanitizers, so a frame resumed after its end or a
// temporary destroyed twice stops the run.
#include <QCoreApplication>
#include <QCoroTask>
#include <QCoroTimer>
#include <QString>

#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>

using namespace std::chrono_literals;

namespace {

// Awaits each permitted coroutine form and compares the result with a known value. The small
// helper coroutines sleep for a millisecond before they return, so their callers really suspend
// and resume from the event loop. The form coroutines combine these helpers and yield true when
// the values survived, and main runs them one after another and turns failures into the exit code.
// Texts are repeated 16 times so that copied or destroyed strings carry real content for the
// sanitizers to watch.
QString text(const char *s) { return QString::fromLatin1(s).repeated(16); }

QCoro::Task<bool> answer(bool v)
{
    co_await QCoro::sleepFor(1ms);
    co_return v;
}

QCoro::Task<int> number(int v)
{
    co_await QCoro::sleepFor(1ms);
    co_return v;
}

// Taking the text by value puts it in the coroutine frame, so it outlives the caller's temporary
// across the sleep.
QCoro::Task<QString> echo(QString s)
{
    co_await QCoro::sleepFor(1ms);
    co_return s;
}

QCoro::Task<QString> echoRef(const QString &s)
{
    // A reference parameter is stored in the frame as a reference only. Copying before the first
    // suspension keeps the result valid even if the caller's string is gone on resumption.
    QString copy = s;
    co_await QCoro::sleepFor(1ms);
    co_return copy;
}

struct Pair {
    QString first;
    QString second;
};

QCoro::Task<QString> joined(Pair p)
{
    co_await QCoro::sleepFor(1ms);
    co_return p.first + p.second;
}

struct Source {
    QString prefix;
    QCoro::Task<QString> read() const
    {
        // The frame holds a pointer to the object, not the object, so the member is copied before
        // the sleep.
        QString copy = prefix;
        co_await QCoro::sleepFor(1ms);
        co_return copy;
    }
};

QCoro::Task<bool> temporaryArguments()
{
    const QString byValue = co_await echo(text("a") + text("b"));
    const QString byRef = co_await echoRef(text("c"));
    const QString local = text("d");
    const QString byCopy = co_await echo(local);
    co_return byValue == text("a") + text("b") && byRef == text("c") && byCopy == local;
}

QCoro::Task<bool> boundThenIf()
{
    const bool ok = co_await answer(true);
    if (!ok)
        co_return false;
    const int n = co_await number(2);
    switch (n) {
    case 2:
        co_return true;
    default:
        co_return false;
    }
}

QCoro::Task<bool> whileLoop()
{
    int n = 0;
    // The condition is awaited four times: n of 0, 1 and 2 gives true, and 3 gives false, which
    // leaves n at 3.
    while (co_await answer(n < 3))
        ++n;
    co_return n == 3;
}

QCoro::Task<bool> scalarTernaries()
{
    const int picked = co_await answer(true) ? 1 : 0;
    // Since picked is 1, just the second branch is awaited and the result is 2.
    const int branch = picked == 0 ? co_await number(1) : co_await number(2);
    co_return picked == 1 && branch == 2;
}

QCoro::Task<bool> bracedScalars()
{
    struct Point {
        int x;
        int y;
    };
    // Braced initialisers are evaluated from left to right, so x is awaited before y.
    const Point p{co_await number(1), co_await number(2)};
    co_return p.x == 1 && p.y == 2;
}

QCoro::Task<bool> aggregateMadeFirst()
{
    const Pair pair{text("a"), text("b")};
    const QString viaCopy = co_await joined(pair);
    // The temporary pair ends with this statement while the task is still suspended. The task
    // works on the copy in its own frame.
    QCoro::Task<QString> task = joined(Pair{text("c"), text("d")});
    const QString viaTask = co_await std::move(task);
    const Source source{text("e")};
    const QString viaMember = co_await source.read();
    co_return viaCopy == text("a") + text("b") && viaTask == text("c") + text("d") && viaMember == text("e");
}

QCoro::Task<bool> conjunctionAndReturn()
{
    const bool both = co_await answer(true) && co_await answer(true);
    co_return both && co_await number(7) == 7;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::pair<const char *, std::function<QCoro::Task<bool>()>> forms[] = {
        {"temporary arguments", temporaryArguments},
        {"bound local, then if and switch", boundThenIf},
        {"while", whileLoop},
        {"scalar ternaries", scalarTernaries},
        {"braced scalars", bracedScalars},
        {"aggregates made before the co_await", aggregateMadeFirst},
        {"&& and co_return", conjunctionAndReturn},
    };
    int failed = 0;
    for (const auto &[name, form] : forms) {
        bool ok = true;
        // Repeating a form up to 20 times gives frame reuse a chance to show. The loop stops at
        // the first wrong answer, so a form is reported once.
        for (int i = 0; i < 20 && ok; ++i)
            ok = QCoro::waitFor(form());
        if (!ok) {
            std::fprintf(stderr, "coroutine form gave a wrong answer: %s\n", name);
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
