#pragma once
// The "Mobile number" card: the number texted codes go to, where it came
// from and its state (to verify, usable soon, verified), and the way to add
// or change it under the notification settings.

#include "data/sites/site.h"
#include "features/security/ui/securitycardmodel.h"

#include <QList>

namespace korvo {

class MobileNumberBodyModel : public korvo::SecurityCardModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MobileNumberBodyModel(QObject *parent = nullptr);

    // `_siteName`: none for an absent or empty slug; else the name of the
    // first listed site with that slug, or the slug itself.
    [[nodiscard]] static std::optional<QString> siteName(const std::optional<QString> &slug, const QList<Site> &sites);
    // When a newly verified number starts taking codes: "<d>/<M> at <hh>:<mm>" in local time.
    [[nodiscard]] static QString codesStartLabel(const QDateTime &activeFrom);
    // `_openNotifications`' target: the contact methods with exactly one
    // alerting site, else the notification settings.
    [[nodiscard]] QString notificationsPath() const;

Q_SIGNALS:
    // The card asks to go to `location` (the view has the router).
    void navigateRequested(const QString &location);

protected:
    QList<SecurityRow> rowsFor(const SecurityOverview &overview) override;
    [[nodiscard]] std::optional<QDateTime> rowsChangeAt() const override;

private:
    void openNotifications();
    QCoro::Task<> verify(QString masked, QPointer<QQuickItem> context);

};

} // namespace korvo
