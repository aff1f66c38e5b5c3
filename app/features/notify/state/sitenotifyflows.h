#pragma once
// The shared part of the notify views' states (the contact-methods view and
// the site push and text rows): the busy set and error map of their writes,
// the write runner and the add, verify and route-now flows. Each view owns
// one. After every wait a flow goes on only while its view still lives and
// is shown; a write already sent still completes in the self-notify state.

#include "data/notify/notifymodels.h"
#include "data/sites/site.h"
#include "features/notify/state/notifyflowhost.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace korvo {

class ProviderContainer;

namespace notifykeys {
inline const QString add = QStringLiteral("__add");
inline const QString push = QStringLiteral("__push");
inline const QString text = QStringLiteral("__text");
} // namespace notifykeys

// The text a notify view shows for a failed write: a NotifyException's text,
// a view-as refusal's message; none for any other failure (it propagates).
[[nodiscard]] std::optional<QString> notifyWriteErrorText(const std::exception_ptr &failure);

class SiteNotifyFlows : public QObject {
    Q_OBJECT

public:
    // `container` and `host` must outlive this object (the host is its view).
    SiteNotifyFlows(ProviderContainer &container, NotifyFlowHost &host, QObject *parent = nullptr);

    [[nodiscard]] bool isBusy(const QString &key) const { return m_busy.contains(key); }
    [[nodiscard]] std::optional<QString> errorFor(const QString &key) const;
    [[nodiscard]] const QSet<QString> &busy() const { return m_busy; }
    [[nodiscard]] const QHash<QString, QString> &errors() const { return m_errors; }
    [[nodiscard]] ProviderContainer &container() const { return m_container; }
    [[nodiscard]] NotifyFlowHost &host() const { return m_host; }
    // This object still stands for a shown view.
    [[nodiscard]] static bool shown(const QPointer<SiteNotifyFlows> &flows);

    // Runs `write` under `key`: busy while it runs, its refusal under the key
    // after; `success` as a transient message once it succeeded (also when
    // the view has gone meanwhile). A failure that is neither a notify
    // failure nor a view-as refusal clears the busy mark and propagates.
    [[nodiscard]] QCoro::Task<> runWrite(QString key, std::function<QCoro::Task<>()> write,
                                         std::optional<QString> success = std::nullopt);
    // The add sheet, the add, then the verify-code sheet; under `key`
    // ("__add", or "__text" from the site text row).
    [[nodiscard]] QCoro::Task<> addMethodFlow(NotifySelf self, NotifyChannel channel, Site site,
                                              QString key = notifykeys::add);
    // The verify-code sheet for a method that still needs its code.
    [[nodiscard]] QCoro::Task<> verifyExistingFlow(NotifyMethod method, Site site);
    // Routes a silent method for alarms as soon as they start.
    [[nodiscard]] QCoro::Task<> routeNow(QString slug, NotifyMethod method);

    // Sets the error text of `key` without a write.
    void setError(const QString &key, const QString &text);
    void markBusy(const QString &key);
    void clearBusy(const QString &key);

Q_SIGNALS:
    // The busy set or the error map changed.
    void changed();

private:
    ProviderContainer &m_container;
    NotifyFlowHost &m_host;
    QSet<QString> m_busy;
    QHash<QString, QString> m_errors;
};

// The write of `setRules` for each of `methodIds`, one after another in
// order; the first failure ends it.
[[nodiscard]] QCoro::Task<> setRulesInTurn(ProviderContainer *container, QString slug, QStringList methodIds,
                                           QList<int> minutes, bool acknowledgeSilent);

} // namespace korvo
