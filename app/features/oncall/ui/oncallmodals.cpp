/*
 * Loads a sheet's QML by file name from the module's resources and shows it as an adaptive modal.
 * It completes with the modal's result, or with nothing when there is no engine or the QML has
 * errors.
 */
#include "features/oncall/ui/oncallmodals.h"

#include "ui/modal/modalhelpers.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
Q_LOGGING_CATEGORY(lcOnCallSheets, "korvo.oncall.sheets")
}

QCoro::Task<std::optional<QVariant>> showOnCallSheet(QPointer<QQuickItem> context, QString file,
                                                     QVariantMap properties)
{
    QQmlEngine *engine = context ? qmlEngine(context.data()) : nullptr;
    if (!engine) {
        qCWarning(lcOnCallSheets) << "no QML engine to show" << file;
        co_return std::nullopt;
    }
    // The component lives in this coroutine's frame, so the pointer given to the modal stays valid
    // until the awaited modal completes.
    QQmlComponent content(engine, QUrl(u"qrc:/qt/qml/Korvo/OnCall/"_s + file), QQmlComponent::PreferSynchronous);
    if (content.isError()) {
        qCWarning(lcOnCallSheets).noquote() << content.errorString();
        co_return std::nullopt;
    }
    co_return co_await modal::showAdaptiveModal(context.data(), &content, std::move(properties));
}

} // namespace korvo
