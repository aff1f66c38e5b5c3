#pragma once
// What the site notify flows need of the view that runs them: whether it is
// still shown, its transient-message host, and the sheets and confirmation
// they open over it. The views implement it with the real sheets; tests
// script it.

#include "data/notify/notifymodels.h"
#include "features/notify/state/methodsheets.h"
#include "features/notify/state/verifycode.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace korvo {

// The verify-code sheet's arguments.
struct NotifyVerifyRequest {
    QString channel;
    QString siteSlug;
    std::optional<QDateTime> cooldownEndsAt;
    QString destination;
    bool justAdded = false;
    QString methodId;
    QString siteName;
    VerifyStart start = VerifyStart::codeSent;
    bool operator==(const NotifyVerifyRequest &) const = default;
};

struct NotifyConfirmRequest {
    QString title;
    QString message;
    QString confirmLabel;
    bool operator==(const NotifyConfirmRequest &) const = default;
};

class NotifyFlowHost {
public:
    virtual ~NotifyFlowHost() = default;

    // The view still shows: a flow may change its state or open the next sheet.
    [[nodiscard]] virtual bool viewShown() const = 0;
    // The view's transient-message host, looked up now: the function keeps
    // showing messages after the view has gone.
    [[nodiscard]] virtual std::function<void(const QString &)> messageHost() const = 0;

    // Each completes with the sheet's result, or none when it was dismissed.
    [[nodiscard]] virtual QCoro::Task<std::optional<NotifyMethodDraft>> addMethodSheet(NotifyChannel channel,
                                                                                    NotifySelf self,
                                                                                    QString siteName) = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<bool>> verifyCodeSheet(NotifyVerifyRequest request) = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<MethodSheetAction>> methodSheet(NotifyMethod method,
                                                                                     NotifySelf self,
                                                                                     QString siteName) = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> renameSheet(QString label, QString display) = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<QList<int>>> firesSheet(QList<int> minutes, QString label) = 0;
    // True only when the confirming button was used.
    [[nodiscard]] virtual QCoro::Task<bool> confirm(NotifyConfirmRequest request) = 0;
};

} // namespace korvo
