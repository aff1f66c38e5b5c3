/*
 * Orders dotted versions by number rather than by character, so that 1.10 counts as newer than
 * 1.9.
 */
#include "core/device/versioncompare.h"

#include <QStringList>

#include <algorithm>

namespace korvo {

namespace {

qint64 partAt(const QStringList &parts, qsizetype index)
{
    if (index >= parts.size())
        return 0;
    bool ok = false;
    const qint64 number = parts.at(index).toLongLong(&ok);
    return ok ? number : 0;
}

} // namespace

bool isOlderVersion(const QString &a, const QString &b)
{
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    const qsizetype length = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 x = partAt(left, i);
        const qint64 y = partAt(right, i);
        // The first difference decides: for 1.9.5 and 1.10 it is 9 < 10, and the third part is not
        // looked at.
        if (x != y)
            return x < y;
    }
    return false;
}

} // namespace korvo
