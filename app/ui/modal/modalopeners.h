#pragma once

#include "korvoconfirmspec.h"
#include "korvomodalroute.h"

#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariantMap>

class QQmlComponent;
class QQuickItem;

namespace korvo::modal {

// The modal helpers' opening half, shared by the QML singleton and the C++
// Task helpers. Each opens over the window of `context` and returns the route
// (already finished with nothing when nothing could be shown).

// Compact windows (below 600): a bottom sheet with a dismiss handle; wider:
// a dialog of at most 560 x 640 whose content sits in a KorvoDialogScope.
KorvoModalRoute *openAdaptiveModal(QQuickItem *context, QQmlComponent *builder, const QVariantMap &properties = {});
// A dialog route: the content centred at its size over the barrier.
KorvoModalRoute *openKorvoDialog(QQuickItem *context, QQmlComponent *builder, const QVariantMap &properties = {});
// As a dialog, with the page inside the caller's transition (250 ms).
KorvoModalRoute *openKorvoGeneralDialog(QQuickItem *context, QQmlComponent *pageBuilder,
                                        QQmlComponent *transitionBuilder, const QVariantMap &properties = {});
// Finishes with true only from the confirm button; false otherwise.
KorvoModalRoute *openKorvoConfirm(QQuickItem *context, const KorvoConfirmSpec &spec);
// Finishes with the chosen QTime, or nothing.
KorvoModalRoute *openKorvoTimePicker(QQuickItem *context, const QString &helpText, QTime initialTime);
// The dates are reduced to their dates first; finishes with the chosen QDate, or nothing.
KorvoModalRoute *openKorvoDatePicker(QQuickItem *context, const QDateTime &firstDate, const QString &helpText,
                                     const QDateTime &initialDate, const QDateTime &lastDate);

} // namespace korvo::modal
