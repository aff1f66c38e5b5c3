/*
 * Forwards QML calls to the free functions that open modals, and hands the route of each one back
 * to the script. The labels are built from UTF-16 constants on each read and need no state. The
 * time picker alone converts its input first, because a script can pass a time in several shapes.
 */
#include "korvomodal.h"

#include "modalopeners.h"
#include "modaltexts.h"

#include <QJSValue>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo::modal {

KorvoModal::KorvoModal(QObject *parent)
    : QObject(parent)
{
}

// fromRgba() keeps the alpha byte, 0x8A = 138 and 138 / 255 = 0.54; building the QColor directly
// from the QRgb would drop it and give opaque black.
QColor KorvoModal::barrierColor() { return QColor::fromRgba(kBarrierColor); }
QString KorvoModal::closeLabel() { return QString::fromUtf16(texts::kClose); }
QString KorvoModal::dismissLabel() { return QString::fromUtf16(texts::kDismiss); }
QString KorvoModal::cancelLabel() { return QString::fromUtf16(texts::kCancel); }
QString KorvoModal::okLabel() { return QString::fromUtf16(texts::kOk); }
QString KorvoModal::selectDateLabel() { return QString::fromUtf16(texts::kSelectDate); }
QString KorvoModal::enterTimeLabel() { return QString::fromUtf16(texts::kEnterTime); }
QString KorvoModal::hourLabel() { return QString::fromUtf16(texts::kHour); }
QString KorvoModal::minuteLabel() { return QString::fromUtf16(texts::kMinute); }
QString KorvoModal::previousMonthLabel() { return QString::fromUtf16(texts::kPreviousMonth); }
QString KorvoModal::nextMonthLabel() { return QString::fromUtf16(texts::kNextMonth); }

KorvoModalRoute *KorvoModal::showAdaptiveModal(QQuickItem *context, QQmlComponent *builder,
                                               const QVariantMap &properties)
{
    return openAdaptiveModal(context, builder, properties);
}

KorvoModalRoute *KorvoModal::showKorvoDialog(QQuickItem *context, QQmlComponent *builder,
                                             const QVariantMap &properties)
{
    return openKorvoDialog(context, builder, properties);
}

KorvoModalRoute *KorvoModal::showKorvoGeneralDialog(QQuickItem *context, QQmlComponent *pageBuilder,
                                                    QQmlComponent *transitionBuilder)
{
    return openKorvoGeneralDialog(context, pageBuilder, transitionBuilder);
}

KorvoModalRoute *KorvoModal::showKorvoConfirm(QQuickItem *context, const KorvoConfirmSpec &spec)
{
    return openKorvoConfirm(context, spec);
}

KorvoConfirmSpec KorvoModal::confirmSpec(const QString &title, const QString &message,
                                         const QString &confirmLabel) const
{
    return KorvoConfirmSpec{title, message, confirmLabel};
}

KorvoModalRoute *KorvoModal::showKorvoTimePicker(QQuickItem *context, const QString &helpText,
                                                 const QVariant &initialTime)
{
    // Script objects may arrive wrapped.
    const QVariant value = initialTime.metaType() == QMetaType::fromType<QJSValue>()
                               ? initialTime.value<QJSValue>().toVariant()
                               : initialTime;
    QTime time;
    // { hour: 9, minute: 30 } becomes 09:30. A missing part reads as 0, so { hour: 9 } becomes
    // 09:00.
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap parts = value.toMap();
        time = QTime(parts.value(u"hour"_s).toInt(), parts.value(u"minute"_s).toInt());
    } else if (value.typeId() == QMetaType::QDateTime) {
        // Converted to local time first, so the picker starts at the user's time of day whatever
        // zone the value carries.
        time = value.toDateTime().toLocalTime().time();
    } else {
        // Other types go through QVariant's own conversion, which yields an invalid time when
        // there is none.
        time = value.toTime();
    }
    // Rebuilding from hour and minute drops the seconds: 17:45:30 becomes 17:45. An invalid time
    // reports -1 for both and so stays invalid.
    return openKorvoTimePicker(context, helpText, QTime(time.hour(), time.minute()));
}

KorvoModalRoute *KorvoModal::showKorvoDatePicker(QQuickItem *context, const QDateTime &firstDate,
                                                 const QString &helpText, const QDateTime &initialDate,
                                                 const QDateTime &lastDate)
{
    return openKorvoDatePicker(context, firstDate, helpText, initialDate, lastDate);
}

void KorvoModal::showSnackBar(QQuickItem *context, const QString &text)
{
    // The namespace qualifier is needed: inside this method the plain name finds the member
    // itself, which would recurse without end.
    modal::showSnackBar(context, text);
}

} // namespace korvo::modal

#include "moc_korvomodal.cpp"
