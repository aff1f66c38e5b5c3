/*
 * Folds a snapshot's people into a lookup keyed by trimmed, lower-cased e-mail, and turns one
 * looked-up person into the state a roster row shows. OnCallIndex::of fills the hash and the
 * first-seen order together and stores the snapshot last; forEmail then reads the hash and takes
 * asOf from that stored snapshot.
 */
#include "features/oncall/state/oncallindex.h"

namespace korvo {

namespace {

// One e-mail listed twice: on call or reachable if either is, channels
// united in first-seen order, the first push state unless it has none, a
// demo account only if both are.
OnCallPerson mergedOnCallPerson(const OnCallPerson &a, const OnCallPerson &b)
{
    OnCallPerson out = a;
    out.onCall = a.onCall || b.onCall;
    out.reachable = a.reachable || b.reachable;
    for (const QString &channel : b.channels) {
        if (!out.channels.contains(channel))
            out.channels.append(channel);
    }
    out.pushState = a.pushState ? a.pushState : b.pushState;
    out.demoAccount = a.demoAccount && b.demoAccount;
    return out;
}

} // namespace

const MemberOnCall &MemberOnCall::notFound()
{
    static const MemberOnCall value;
    return value;
}

const OnCallIndex &OnCallIndex::empty()
{
    static const OnCallIndex value;
    return value;
}

OnCallIndex OnCallIndex::of(const std::optional<OnCallSnapshot> &snapshot)
{
    // An unknown snapshot is dropped, not kept, so snapshot() on the result is empty as well.
    if (!snapshot || snapshot->unknown)
        return empty();
    OnCallIndex index;
    for (const OnCallPerson &person : snapshot->people) {
        const QString key = person.email.trimmed().toLower();
        if (key.isEmpty())
            continue;
        const auto it = index.m_byEmail.find(key);
        // The order list grows only when a key is new, so it holds each key of the hash exactly
        // once.
        if (it == index.m_byEmail.end()) {
            index.m_order.append(key);
            index.m_byEmail.insert(key, person);
        } else {
            *it = mergedOnCallPerson(*it, person);
        }
    }
    index.m_snapshot = snapshot;
    return index;
}

MemberOnCall OnCallIndex::forEmail(const std::optional<QString> &email) const
{
    // A person is found only if this yields the same form of the address as the trimming and
    // lower-casing in of().
    const QString key = email ? normalizeOnCallEmail(QJsonValue(*email)) : QString();
    const auto it = m_byEmail.constFind(key);
    if (key.isEmpty() || it == m_byEmail.cend())
        return MemberOnCall::notFound();
    const OnCallPerson &person = *it;
    MemberOnCall member;
    // Off duty is decided first. A demo account on call counts as onCall even when it is not
    // reachable.
    if (!person.onCall)
        member.state = MemberOnCallState::offDuty;
    else if (person.reachable || person.demoAccount)
        member.state = MemberOnCallState::onCall;
    else
        member.state = MemberOnCallState::onCallUnreachable;
    member.reachable = person.reachable;
    member.channels = person.channels;
    member.asOf = m_snapshot ? m_snapshot->asOf : std::nullopt;
    member.demoAccount = person.demoAccount;
    return member;
}

} // namespace korvo
