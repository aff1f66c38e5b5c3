#pragma once
// The legal links under the sign-in form: each opens the build's privacy or
// terms page in the external browser; a link that cannot be opened becomes a
// snack-bar message.

#include "ui/viewmodel/viewmodel.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::auth {

class LegalLinksModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString privacyLabel READ privacyLabel CONSTANT)
    Q_PROPERTY(QString termsLabel READ termsLabel CONSTANT)

public:
    enum class Page { privacy, terms };

    explicit LegalLinksModel(QObject *parent = nullptr);

    [[nodiscard]] static QString privacyLabel();
    [[nodiscard]] static QString termsLabel();

    Q_INVOKABLE void openPrivacy();
    Q_INVOKABLE void openTerms();
    // Opens `page`; completes once the launcher has answered.
    QCoro::Task<> open(Page page);

Q_SIGNALS:
    // "Couldn't open " and the link's label.
    void message(const QString &text);
};

} // namespace korvo::auth
