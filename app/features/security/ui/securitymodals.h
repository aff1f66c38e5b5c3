#pragma once
// The dialogs, sheets and snack bars the security cards open, as one
// provider: the app uses the real ones, tests override it with scripted
// answers. Each opens over the window of `context`.

#include "core/kernel/providers.h"
#include "ui/modal/korvoconfirmspec.h"
#include "features/stepup/data/stepupmodels.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QQuickItem;

namespace korvo {

struct SecurityModals {
    // True only when confirmed.
    std::function<QCoro::Task<bool>(QQuickItem *context, modal::KorvoConfirmSpec spec)> confirm;
    // The verified challenge, or none when the sheet was closed.
    std::function<QCoro::Task<std::optional<StepUpResult>>(QQuickItem *context, StepUpChallenge challenge,
                                                           QString title)>
        stepUp;
    std::function<void(QQuickItem *context, QString text)> snackBar;
    // The two-step set-up; true once a passkey was made.
    std::function<QCoro::Task<bool>(QQuickItem *context, bool startAtPasskey)> enrollment;
    // The mobile number check; true once verified.
    std::function<QCoro::Task<bool>(QQuickItem *context, QString masked)> phoneVerify;
    // An adaptive modal showing the QML component at `url` with `properties`.
    std::function<QCoro::Task<std::optional<QVariant>>(QQuickItem *context, QUrl url, QVariantMap properties)>
        sheet;
};

// The real modals of the app.
[[nodiscard]] std::shared_ptr<const SecurityModals> appSecurityModals();

extern const Provider<std::shared_ptr<const SecurityModals>> securityModalsProvider;

} // namespace korvo
