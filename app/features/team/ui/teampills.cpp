/*
 * Converts pills to a list of string-keyed maps, one per pill and in the same order, with the
 * emphasis passed as its enum's number.
 */
#include "features/team/ui/teampills.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo {

QVariantList pillsToVariant(const QList<TeamPill> &pills)
{
    QVariantList list;
    for (const TeamPill &pill : pills) {
        // Any kind other than attention and unreachable falls through to "role", so a new kind
        // would be drawn as a role pill until it gets a branch here.
        const QString kind = pill.kind == TeamPill::Kind::attention     ? u"attention"_s
                             : pill.kind == TeamPill::Kind::unreachable ? u"unreachable"_s
                                                                        : u"role"_s;
        list.append(QVariantMap{{u"kind"_s, kind},
                                {u"label"_s, pill.label},
                                {u"emphasis"_s, static_cast<int>(pill.emphasis)},
                                {u"muted"_s, pill.muted}});
    }
    return list;
}

} // namespace korvo
