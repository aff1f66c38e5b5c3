#pragma once

#include "korvoconfirmspec.h"
#include "korvomodalroute.h"
#include "snackbar.h"

#include <QCoro/QCoroTask>

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class QQmlComponent;
class QQuickItem;

namespace korvo::modal {

// The modal helpers for C++ callers (view models). Each opens its modal at
// once over the window of `context` (an item of the calling view), then
// completes with the value the modal was closed with, or nothing when it was
// dismissed. `context` and the components are used only before the first
// suspension. QML callers use the KorvoModal singleton instead.

// Completes when `route` finishes (at once when it already has).
[[nodiscard]] QCoro::Task<std::optional<QVariant>> awaitModalRoute(QPointer<KorvoModalRoute> route);

[[nodiscard]] QCoro::Task<std::optional<QVariant>> showAdaptiveModal(QQuickItem *context, QQmlComponent *builder,
                                                                     QVariantMap properties = {});
// Makes the sheet in the QML file at `url` (a file of a feature's module)
// and shows it as showAdaptiveModal does; nothing when `context` has no QML
// engine, the file does not build, or the sheet was dismissed.
[[nodiscard]] QCoro::Task<std::optional<QVariant>> showSheetFile(QPointer<QQuickItem> context, QUrl url,
                                                                 QVariantMap properties);
[[nodiscard]] QCoro::Task<std::optional<QVariant>> showKorvoDialog(QQuickItem *context, QQmlComponent *builder,
                                                                   QVariantMap properties = {});
[[nodiscard]] QCoro::Task<std::optional<QVariant>> showKorvoGeneralDialog(QQuickItem *context,
                                                                          QQmlComponent *pageBuilder,
                                                                          QQmlComponent *transitionBuilder);
// True only when the confirm button was used.
[[nodiscard]] QCoro::Task<bool> showKorvoConfirm(QQuickItem *context, KorvoConfirmSpec spec);
[[nodiscard]] QCoro::Task<std::optional<QTime>> showKorvoTimePicker(QQuickItem *context, QString helpText,
                                                                    QTime initialTime);
// The dates are reduced to their calendar dates before use.
[[nodiscard]] QCoro::Task<std::optional<QDate>> showKorvoDatePicker(QQuickItem *context, QDateTime firstDate,
                                                                    QString helpText, QDateTime initialDate,
                                                                    QDateTime lastDate);

} // namespace korvo::modal
