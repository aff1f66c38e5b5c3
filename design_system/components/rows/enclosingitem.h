#pragma once
// Whether an object lies inside an item of type T: items follow their visual
// parent (Loader and Repeater content has no object parent inside the
// enclosing item), other objects their owner.

#include <QQuickItem>

namespace korvo::ds {

template<typename T>
[[nodiscard]] bool isEnclosedBy(const QObject *context)
{
    for (const QObject *o = context; o;) {
        if (qobject_cast<const T *>(o))
            return true;
        if (const auto *item = qobject_cast<const QQuickItem *>(o); item && item->parentItem())
            o = item->parentItem();
        else
            o = o->parent();
    }
    return false;
}

} // namespace korvo::ds
