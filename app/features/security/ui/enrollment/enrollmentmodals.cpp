// The two modal entries of the set-up: the flow and the phone sheet.
#include "features/security/ui/enrollment/showenrollmentflow.h"
#include "features/security/ui/enrollment/showphoneverifysheet.h"

#include "ui/modal/modalhelpers.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Opens the module's `file` with `properties`; the modal's value as a bool,
// false when it was dismissed or could not be shown.
QCoro::Task<bool> showModule(QQuickItem *context, const QString &file, QVariantMap properties)
{
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    std::unique_ptr<QQmlComponent> component;
    if (engine)
        component = std::make_unique<QQmlComponent>(engine, QUrl(u"qrc:/qt/qml/Korvo/Security/enrollment/"_s + file));
    // The component is kept until the modal closes, like the objects it made.
    const std::optional<QVariant> result = co_await modal::showAdaptiveModal(context, component.get(), properties);
    co_return result && result->toBool();
}

} // namespace

QCoro::Task<bool> showEnrollmentFlow(QQuickItem *context, bool startAtPasskey)
{
    return showModule(context, u"EnrollmentFlow.qml"_s, {{u"startAtPasskey"_s, startAtPasskey}});
}

QCoro::Task<bool> showPhoneVerifySheet(QQuickItem *context, QString masked)
{
    return showModule(context, u"PhoneVerifySheet.qml"_s, {{u"masked"_s, masked}});
}

} // namespace korvo
