#pragma once
// On-call state by e-mail: the summary's people keyed by normalised e-mail
// (records of one e-mail merged), and what a roster row shows of a member.

#include "features/oncall/data/oncallsnapshot.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

enum class MemberOnCallState { unknown, offDuty, onCall, onCallUnreachable };

struct MemberOnCall {
    MemberOnCallState state = MemberOnCallState::unknown;
    std::optional<bool> reachable;
    QStringList channels;
    std::optional<QDateTime> asOf;
    bool demoAccount = false;

    // A person the index does not hold.
    [[nodiscard]] static const MemberOnCall &notFound();
    bool operator==(const MemberOnCall &) const = default;
};

class OnCallIndex {
public:
    // The empty index.
    OnCallIndex() = default;

    [[nodiscard]] static const OnCallIndex &empty();
    // The empty index for no snapshot or an unknown one.
    [[nodiscard]] static OnCallIndex of(const std::optional<OnCallSnapshot> &snapshot);

    [[nodiscard]] MemberOnCall forEmail(const std::optional<QString> &email) const;

    // Normalised e-mail to person, in order of first appearance.
    [[nodiscard]] const QList<QString> &emails() const { return m_order; }
    [[nodiscard]] const QHash<QString, OnCallPerson> &byEmail() const { return m_byEmail; }
    [[nodiscard]] const std::optional<OnCallSnapshot> &snapshot() const { return m_snapshot; }

    bool operator==(const OnCallIndex &) const = default;

private:
    QList<QString> m_order;
    QHash<QString, OnCallPerson> m_byEmail;
    std::optional<OnCallSnapshot> m_snapshot;
};

} // namespace korvo
