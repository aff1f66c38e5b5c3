#pragma once
// The sheets of the contact-method flows, shown through showAdaptiveModal
// over the window of `context` (an item of the calling view; used only before
// the first suspension). Each completes with the sheet's result, or none
// when it was dismissed, cancelled or could not be shown. The sheets write
// nothing themselves, except the verify-code sheet, which checks the code,
// sends new ones and routes alarms through the site's SelfNotify.

#include "features/notify/state/methodsheets.h"
#include "features/notify/state/verifycode.h"

#include "core/kernel/providers.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QQuickItem;

namespace korvo {

struct NotifySelf;
struct NotifyMethod;
struct NotifyChannel;

// True when the user closed the result view, false on "Not now".
QCoro::Task<std::optional<bool>> showVerifyCodeSheet(QQuickItem *context, QString channel, QString siteSlug,
                                                     std::optional<QDateTime> cooldownEndsAt, QString destination,
                                                     bool justAdded, QString methodId, QString siteName,
                                                     VerifyStart start);
QCoro::Task<std::optional<NotifyMethodDraft>> showAddMethodSheet(QQuickItem *context, NotifyChannel channel,
                                                                 NotifySelf self, QString siteName);
// The new name, trimmed.
QCoro::Task<std::optional<QString>> showRenameMethodSheet(QQuickItem *context, QString currentLabel,
                                                          QString display);
QCoro::Task<std::optional<QList<int>>> showFiresSheet(QQuickItem *context, QList<int> currentMinutes, QString label);
QCoro::Task<std::optional<MethodSheetAction>> showMethodSheet(QQuickItem *context, NotifyMethod method,
                                                              NotifySelf self, QString siteName);

// The five openers as one value, so the flows can be run in tests with
// scripted answers: the app uses the real ones.
struct NotifySheets {
    std::function<decltype(showVerifyCodeSheet)> verifyCode;
    std::function<decltype(showAddMethodSheet)> addMethod;
    std::function<decltype(showRenameMethodSheet)> renameMethod;
    std::function<decltype(showFiresSheet)> fires;
    std::function<decltype(showMethodSheet)> method;
};

[[nodiscard]] std::shared_ptr<const NotifySheets> appNotifySheets();

extern const Provider<std::shared_ptr<const NotifySheets>> notifySheetsProvider;

} // namespace korvo
