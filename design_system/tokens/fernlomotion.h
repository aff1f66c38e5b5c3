/*
 * Gathers animation timings and the easing curve in one value that QML can read. The defaults are
 * the shipped values: standard() returns an untouched instance, so editing a number here retimes
 * whatever reads it.
 */
#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// Durations (milliseconds), the looping-animation budget and the standard
// curve. One set for every mode; it does not blend.
struct FernloMotion
{
    Q_GADGET
    QML_VALUE_TYPE(fernloMotion)
    Q_PROPERTY(int quick MEMBER quick CONSTANT)
    Q_PROPERTY(int breath MEMBER breath CONSTANT)
    Q_PROPERTY(int settle MEMBER settle CONSTANT)
    Q_PROPERTY(int sweep MEMBER sweep CONSTANT)
    Q_PROPERTY(int beat MEMBER beat CONSTANT)
    Q_PROPERTY(int valueChange MEMBER valueChange CONSTANT)
    Q_PROPERTY(int flash MEMBER flash CONSTANT)
    Q_PROPERTY(int stateChange MEMBER stateChange CONSTANT)
    Q_PROPERTY(int resort MEMBER resort CONSTANT)
    Q_PROPERTY(int enter MEMBER enter CONSTANT)
    Q_PROPERTY(int select MEMBER select CONSTANT)
    Q_PROPERTY(int fade MEMBER fade CONSTANT)
    Q_PROPERTY(int dialog MEMBER dialog CONSTANT)
    Q_PROPERTY(int ambientBudget MEMBER ambientBudget CONSTANT)
    Q_PROPERTY(QEasingCurve curve MEMBER curve CONSTANT)

public:
    // Keep an initializer on every int: standard() default-constructs a const object, which does
    // not compile if a plain field is left uninitialized.
    int quick = 200;
    int breath = 2000;
    int settle = 400;
    int sweep = 1000;
    int beat = 2000;
    int valueChange = 250;
    int flash = 100;
    int stateChange = 300;
    int resort = 400;
    int enter = 300;
    int select = 150;
    int fade = 200;
    int dialog = 250;
    // Not a duration in milliseconds, although it is an int like the timings above.
    int ambientBudget = 2;
    // OutCubic starts fast and slows down towards the end value.
    QEasingCurve curve{QEasingCurve::OutCubic};

    [[nodiscard]] static const FernloMotion &standard();

    // this while t < 0.5, other from t = 0.5 on.
    [[nodiscard]] const FernloMotion &lerp(const FernloMotion &other, double t) const;

    friend bool operator==(const FernloMotion &, const FernloMotion &) = default;
};

} // namespace korvo::ds
