#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// The six colours of the health trace; the callers take them from the theme,
// the painter reads none itself.
struct LumoTracePalette
{
    Q_GADGET
    QML_VALUE_TYPE(lumoTracePalette)
    Q_PROPERTY(QColor trace MEMBER trace)
    Q_PROPERTY(QColor core MEMBER core)
    Q_PROPERTY(QColor alarm MEMBER alarm)
    Q_PROPERTY(QColor warning MEMBER warning)
    Q_PROPERTY(QColor live MEMBER live)
    Q_PROPERTY(QColor muted MEMBER muted)

public:
    QColor trace;   // the line and its halo
    QColor core;    // bright core drawn over the halo
    QColor alarm;   // stamp colours
    QColor warning;
    QColor live;    // the live dot
    QColor muted;   // what the trace blends toward

    friend bool operator==(const LumoTracePalette &, const LumoTracePalette &) = default;
};

[[nodiscard]] inline size_t qHash(const LumoTracePalette &p, size_t seed = 0)
{
    return qHashMulti(seed, p.trace.rgba(), p.core.rgba(), p.alarm.rgba(), p.warning.rgba(), p.live.rgba(),
                      p.muted.rgba());
}

} // namespace korvo::ds
