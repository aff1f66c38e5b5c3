#pragma once
// What the sheet tests share: a sheet's result captured when it completes,
// and keys typed into the window with the focused item's name.

#include <QCoro/QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <memory>
#include <optional>

namespace korvo::test::sheets {

template <typename T>
struct Outcome {
    bool done = false;
    std::optional<T> value;
};

template <typename T>
QCoro::Task<> capture(QCoro::Task<std::optional<T>> task, std::shared_ptr<Outcome<T>> out)
{
    const std::optional<T> value = co_await std::move(task);
    out->value = value;
    out->done = true;
}

inline void typeKeys(QQuickWindow *window, const QString &keys)
{
    for (const QChar c : keys)
        QTest::keyClick(window, c.toLatin1());
}

inline QString focusedName(QQuickWindow *window)
{
    QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
    return focused ? focused->objectName() : QString();
}

} // namespace korvo::test::sheets
