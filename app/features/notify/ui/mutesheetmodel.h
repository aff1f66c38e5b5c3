#pragma once
// The mute sheet: "1 day" to "30 days" from now, or until the end of a
// picked date. Closes with the chosen end; "now" is read from the app clock
// when the sheet is made.

#include "ui/devicemute/devicemute.h"
#include "ui/viewmodel/viewmodel.h"

#include <QDateTime>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class MuteSheetModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QStringList optionLabels READ optionLabels NOTIFY changed)
    Q_PROPERTY(QString pickDateLabel READ pickDateLabel CONSTANT)

public:
    using ViewModel::ViewModel;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString message() const;
    [[nodiscard]] QStringList optionLabels() const;
    [[nodiscard]] QString pickDateLabel() const;
    [[nodiscard]] const QList<MuteOption> &options() const { return m_options; }
    [[nodiscard]] QDateTime now() const { return m_now; }

    // Closes the sheet with the option's end.
    Q_INVOKABLE void choose(int index);
    // Opens the date picker over `view`; a chosen date closes the sheet with
    // 23:59 of that date while the sheet still shows, a dismissed picker
    // leaves it open.
    Q_INVOKABLE void pickDate(QQuickItem *view);

Q_SIGNALS:
    void changed();
    void closeRequested(const QDateTime &end);

protected:
    void attached() override;

private:
    QCoro::Task<> pickDateNow(QPointer<QQuickItem> view);

    QDateTime m_now;
    QList<MuteOption> m_options;
};

} // namespace korvo
