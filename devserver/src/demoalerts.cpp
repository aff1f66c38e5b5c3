/*
 * Holds the alerts and the silences in two lists in memory and answers queries by walking them in
 * the order they were added. raise() appends an alert, acknowledge() and resolve() change it in
 * place, and each change that succeeds emits alertChanged with the alert as it then stands.
 * Silence changes emit just the site, so a listener has to read the silences again. A silence
 * leaves the alert itself untouched: silencedBy() works out the match when asked, at the clock's
 * time.
 */
#include "demoalerts.h"

#include <QCryptographicHash>
#include <QUuid>

namespace korvo::dev {
using namespace Qt::StringLiterals;

// Matchers in silencedBy() look labels up by these keys; any other name reads as an empty string.
QMap<QString, QString> DemoAlert::labels() const
{
    return {{u"alertname"_s, spec.rule},
            {u"severity"_s, spec.severity},
            {u"equipment"_s, spec.equipment},
            {u"site"_s, slug}};
}

QString DemoSilence::state(const QDateTime &now) const
{
    // The start is inclusive and the end exclusive: from 10:00 to 11:00 is active at 10:00 and
    // expired at 11:00.
    if (now < startsAt)
        return u"pending"_s;
    return now < endsAt ? u"active"_s : u"expired"_s;
}

DemoAlertStore::DemoAlertStore(Clock &clock, QObject *parent)
    : QObject(parent), m_clock(clock)
{
}

QList<DemoAlert> DemoAlertStore::alerts(const QString &slug) const
{
    QList<DemoAlert> out;
    for (const DemoAlert &a : m_alerts) {
        if (a.slug == slug)
            out.append(a);
    }
    return out;
}

QList<DemoAlert> DemoAlertStore::standing(const QString &slug) const
{
    QList<DemoAlert> out;
    for (const DemoAlert &a : m_alerts) {
        if (a.slug == slug && a.standing())
            out.append(a);
    }
    return out;
}

std::optional<DemoAlert> DemoAlertStore::alert(qint64 id) const
{
    for (const DemoAlert &a : m_alerts) {
        if (a.id == id)
            return a;
    }
    return std::nullopt;
}

// A resolved alert is passed over, so the same rule can raise a new alert later. An acknowledged
// one still counts.
std::optional<DemoAlert> DemoAlertStore::standingFor(const QString &slug, const QString &rule,
                                                     const QString &equipment) const
{
    for (const DemoAlert &a : m_alerts) {
        if (a.slug == slug && a.standing() && a.spec.rule == rule && a.spec.equipment == equipment)
            return a;
    }
    return std::nullopt;
}

// Does not look for a standing alert with the same labels; the caller asks standingFor() first.
DemoAlert DemoAlertStore::raise(const QString &slug, const DemoAlertSpec &spec)
{
    DemoAlert alert;
    alert.slug = slug;
    // One counter serves all sites, which is why alert(), acknowledge() and resolve() need no
    // slug.
    alert.id = m_nextId++;
    alert.spec = spec;
    alert.startsAt = m_clock.nowUtc();
    // Stable per label set (rule, severity, equipment and site), like the
    // alerting service's: a critical of a rule is another alert than its warning.
    const QByteArray key = (slug + u'|' + spec.rule + u'|' + spec.severity + u'|' + spec.equipment).toUtf8();
    alert.fingerprint = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
    // Stored before the signal, so a listener that reads the store finds the new alert.
    m_alerts.append(alert);
    Q_EMIT alertChanged(alert, DemoAlertChange::created);
    return alert;
}

bool DemoAlertStore::acknowledge(qint64 id, const QString &by)
{
    for (DemoAlert &a : m_alerts) {
        if (a.id != id)
            continue;
        // A second acknowledgement is refused, which keeps the first person and time.
        if (a.state != DemoAlertState::firing)
            return false;
        a.state = DemoAlertState::acknowledged;
        a.ackBy = by;
        a.ackAt = m_clock.nowUtc();
        // A directly connected listener may raise another alert and make the list reallocate; the
        // copy stays valid where `a` would not.
        const DemoAlert copy = a;
        Q_EMIT alertChanged(copy, DemoAlertChange::acknowledged);
        return true;
    }
    return false;
}

bool DemoAlertStore::resolve(qint64 id)
{
    for (DemoAlert &a : m_alerts) {
        if (a.id != id)
            continue;
        if (a.state == DemoAlertState::resolved)
            return false;
        a.state = DemoAlertState::resolved;
        a.resolvedAt = m_clock.nowUtc();
        const DemoAlert copy = a;
        Q_EMIT alertChanged(copy, DemoAlertChange::resolved);
        return true;
    }
    return false;
}

QList<DemoSilence> DemoAlertStore::silences(const QString &slug) const
{
    QList<DemoSilence> out;
    for (const DemoSilence &s : m_silences) {
        if (s.slug == slug)
            out.append(s);
    }
    return out;
}

DemoSilence DemoAlertStore::addSilence(const QString &slug, const QJsonArray &matchers, const QString &createdBy,
                                       const QString &comment, const QDateTime &startsAt, const QDateTime &endsAt)
{
    DemoSilence silence;
    silence.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    silence.slug = slug;
    silence.matchers = matchers;
    silence.createdBy = createdBy;
    silence.comment = comment;
    silence.startsAt = startsAt;
    silence.endsAt = endsAt;
    m_silences.append(silence);
    Q_EMIT silencesChanged(slug);
    return silence;
}

bool DemoAlertStore::expireSilence(const QString &slug, const QString &id)
{
    const QDateTime now = m_clock.nowUtc();
    for (DemoSilence &s : m_silences) {
        if (s.slug != slug || s.id != id)
            continue;
        if (s.endsAt > now)
            s.endsAt = now;
        // A pending silence needs its start moved too. With just the end moved, state() would go
        // on answering "pending" until the old start.
        if (s.startsAt > now)
            s.startsAt = now;
        Q_EMIT silencesChanged(slug);
        return true;
    }
    return false;
}

QStringList DemoAlertStore::silencedBy(const DemoAlert &alert) const
{
    const QDateTime now = m_clock.nowUtc();
    const QMap<QString, QString> labels = alert.labels();
    QStringList out;
    for (const DemoSilence &s : m_silences) {
        // Without the isEmpty() test, a silence with no matchers would leave `all` true and
        // silence the whole site.
        if (s.slug != alert.slug || s.state(now) != u"active"_s || s.matchers.isEmpty())
            continue;
        bool all = true;
        for (const QJsonValue &m : s.matchers) {
            const QJsonObject matcher = m.toObject();
            const bool equal = labels.value(matcher.value(u"name"_s).toString()) == matcher.value(u"value"_s).toString();
            // Only plain matchers are made by the app; a regex one never matches here.
            const bool isEqual = matcher.value(u"isEqual"_s).toBool(true);
            // `equal` must agree with isEqual: severity "critical" with isEqual false matches a
            // warning, since both are false. One matcher that disagrees rules the silence out.
            if (matcher.value(u"isRegex"_s).toBool() || equal != isEqual) {
                all = false;
                break;
            }
        }
        if (all)
            out.append(s.id);
    }
    return out;
}

} // namespace korvo::dev
