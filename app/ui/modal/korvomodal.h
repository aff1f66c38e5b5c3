#pragma once

#include "korvoconfirmspec.h"
#include "korvomodalroute.h"
#include "snackbar.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvo::modal {

// Measures of the modal surfaces (logical pixels).
inline constexpr double kDialogMaxWidth = 560;
inline constexpr double kDialogMaxHeight = 640;
inline constexpr double kDialogMinWidth = 280;
inline constexpr double kDialogInsetHorizontal = 40; // room kept between a dialog and the window edges
inline constexpr double kDialogInsetVertical = 24;
inline constexpr double kSheetMaxWidth = 640;
inline constexpr double kSheetMaxHeightFactor = 9.0 / 16.0; // of the window height
inline constexpr double kHandleTarget = 48;
inline constexpr double kCloseButtonMinSize = 48;
// The platform's barrier: black at 54 %.
inline constexpr QRgb kBarrierColor = 0x8A000000;

// QML face of the modal helpers (C++ code uses modalhelpers.h). Each helper
// opens its modal on the top-most layer of the context item's window and
// returns the route; its result comes through route.then(callback):
//   KorvoModal.showKorvoConfirm(this, KorvoModal.confirmSpec("Remove?", "...", "Remove"))
//       .then(confirmed => { if (confirmed) viewModel.remove() })
// Content closes its modal with KorvoModalRoute.close(value) (or dismiss()).
// KorvoModal.showSnackBar(this, text) shows a short message at the bottom.
class KorvoModal : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor barrierColor READ barrierColor CONSTANT)
    Q_PROPERTY(double dialogMaxWidth MEMBER m_dialogMaxWidth CONSTANT)
    Q_PROPERTY(double dialogMaxHeight MEMBER m_dialogMaxHeight CONSTANT)
    Q_PROPERTY(double dialogMinWidth MEMBER m_dialogMinWidth CONSTANT)
    Q_PROPERTY(double dialogInsetHorizontal MEMBER m_insetHorizontal CONSTANT)
    Q_PROPERTY(double dialogInsetVertical MEMBER m_insetVertical CONSTANT)
    Q_PROPERTY(double sheetMaxWidth MEMBER m_sheetMaxWidth CONSTANT)
    Q_PROPERTY(double sheetMaxHeightFactor MEMBER m_sheetMaxHeightFactor CONSTANT)
    Q_PROPERTY(double handleTarget MEMBER m_handleTarget CONSTANT)
    Q_PROPERTY(double closeButtonMinSize MEMBER m_closeButtonMinSize CONSTANT)
    Q_PROPERTY(double snackBarMaxWidth MEMBER m_snackBarMaxWidth CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(QString dismissLabel READ dismissLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString okLabel READ okLabel CONSTANT)
    Q_PROPERTY(QString selectDateLabel READ selectDateLabel CONSTANT)
    Q_PROPERTY(QString enterTimeLabel READ enterTimeLabel CONSTANT)
    Q_PROPERTY(QString hourLabel READ hourLabel CONSTANT)
    Q_PROPERTY(QString minuteLabel READ minuteLabel CONSTANT)
    Q_PROPERTY(QString previousMonthLabel READ previousMonthLabel CONSTANT)
    Q_PROPERTY(QString nextMonthLabel READ nextMonthLabel CONSTANT)

public:
    explicit KorvoModal(QObject *parent = nullptr);

    [[nodiscard]] static QColor barrierColor();
    [[nodiscard]] static QString closeLabel();
    [[nodiscard]] static QString dismissLabel();
    [[nodiscard]] static QString cancelLabel();
    [[nodiscard]] static QString okLabel();
    [[nodiscard]] static QString selectDateLabel();
    [[nodiscard]] static QString enterTimeLabel();
    [[nodiscard]] static QString hourLabel();
    [[nodiscard]] static QString minuteLabel();
    [[nodiscard]] static QString previousMonthLabel();
    [[nodiscard]] static QString nextMonthLabel();

    // `properties` are initial properties of the content (its required ones).
    Q_INVOKABLE korvo::modal::KorvoModalRoute *showAdaptiveModal(QQuickItem *context, QQmlComponent *builder,
                                                                const QVariantMap &properties = {});
    Q_INVOKABLE korvo::modal::KorvoModalRoute *showKorvoDialog(QQuickItem *context, QQmlComponent *builder,
                                                              const QVariantMap &properties = {});
    // `transitionBuilder` (optional) makes a KorvoRouteTransition around the page.
    Q_INVOKABLE korvo::modal::KorvoModalRoute *showKorvoGeneralDialog(QQuickItem *context, QQmlComponent *pageBuilder,
                                                                     QQmlComponent *transitionBuilder = nullptr);
    // Finishes with true (confirmed) or false (cancelled or dismissed).
    Q_INVOKABLE korvo::modal::KorvoModalRoute *showKorvoConfirm(QQuickItem *context,
                                                               const korvo::modal::KorvoConfirmSpec &spec);
    Q_INVOKABLE [[nodiscard]] korvo::modal::KorvoConfirmSpec confirmSpec(const QString &title, const QString &message,
                                                                         const QString &confirmLabel) const;
    // `initialTime`: a Date (its local time of day) or { hour, minute }.
    Q_INVOKABLE korvo::modal::KorvoModalRoute *showKorvoTimePicker(QQuickItem *context, const QString &helpText,
                                                                  const QVariant &initialTime);
    Q_INVOKABLE korvo::modal::KorvoModalRoute *showKorvoDatePicker(QQuickItem *context, const QDateTime &firstDate,
                                                                  const QString &helpText,
                                                                  const QDateTime &initialDate,
                                                                  const QDateTime &lastDate);

    // Shows `text` for four seconds at the bottom of the window of `context`.
    Q_INVOKABLE void showSnackBar(QQuickItem *context, const QString &text);

private:
    double m_snackBarMaxWidth = kSnackBarMaxWidth;
    double m_dialogMaxWidth = kDialogMaxWidth;
    double m_dialogMaxHeight = kDialogMaxHeight;
    double m_dialogMinWidth = kDialogMinWidth;
    double m_insetHorizontal = kDialogInsetHorizontal;
    double m_insetVertical = kDialogInsetVertical;
    double m_sheetMaxWidth = kSheetMaxWidth;
    double m_sheetMaxHeightFactor = kSheetMaxHeightFactor;
    double m_handleTarget = kHandleTarget;
    double m_closeButtonMinSize = kCloseButtonMinSize;
};

} // namespace korvo::modal
