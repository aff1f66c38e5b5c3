#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace korvo::ds {

// A source of the current local time. The base reads the system clock; the
// app hands its freshness clock in as a FunctionNowSource.
class NowSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit NowSource(QObject *parent = nullptr);
    Q_INVOKABLE virtual QDateTime now() const;
};

class FunctionNowSource final : public korvo::ds::NowSource {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit FunctionNowSource(std::function<QDateTime()> now, QObject *parent = nullptr);
    [[nodiscard]] QDateTime now() const override;

private:
    std::function<QDateTime()> m_now;
};

// Hands the current time down the item tree, so that time can be controlled
// in one place: items that print times read it through nowOf(). Readers
// follow nowChanged, which fires only for a different source object.
class KorvoClock : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::NowSource *now READ now WRITE setNow NOTIFY nowChanged)
public:
    explicit KorvoClock(QQuickItem *parent = nullptr);

    [[nodiscard]] NowSource *now() const;
    void setNow(NowSource *source);

    // Whether readers of a clock that goes from `old` to `next` must update.
    [[nodiscard]] static bool updateShouldNotify(const NowSource *old, const NowSource *next);
    // The nearest clock strictly above `item`, or null.
    [[nodiscard]] static KorvoClock *nearest(const QQuickItem *item);
    // The time of the nearest clock above `item`; none without one.
    [[nodiscard]] static std::optional<QDateTime> nowOf(const QQuickItem *item);

Q_SIGNALS:
    void nowChanged();

private:
    QPointer<NowSource> m_now;
};

} // namespace korvo::ds
