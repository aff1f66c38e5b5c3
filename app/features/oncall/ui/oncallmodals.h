#pragma once
// Opening a sheet of Korvo.OnCall with showAdaptiveModal: a bottom sheet on a
// compact window, a dialog otherwise.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace korvo {

// `file` is a QML file of the module ("CoverSheet.qml"); nothing when the
// sheet could not be made or was dismissed.
[[nodiscard]] QCoro::Task<std::optional<QVariant>> showOnCallSheet(QPointer<QQuickItem> context, QString file,
                                                                   QVariantMap properties);

} // namespace korvo
