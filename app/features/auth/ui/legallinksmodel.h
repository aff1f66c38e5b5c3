#pragma once
// The legal links under the sign-in form: each opens the build's privacy or
// terms page in the external browser; a link that cannot be opened becomes a
// snack-bar message.

#include "ui/viewmodel/viewmodel.h"

#include <QCoroTask>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::auth {

// Where the links row puts its three pieces: lines centred in the width, the
// separator kept after the privacy link when it fits on that line and left
// out when it does not.
struct LegalLinksPlacement {
    Q_GADGET
    QML_VALUE_TYPE(legalLinksPlacement)
    Q_PROPERTY(QPointF privacy MEMBER privacy CONSTANT)
    Q_PROPERTY(QPointF separator MEMBER separator CONSTANT)
    Q_PROPERTY(QPointF terms MEMBER terms CONSTANT)
    Q_PROPERTY(bool separatorShown MEMBER separatorShown CONSTANT)
    Q_PROPERTY(double height MEMBER height CONSTANT)

public:
    QPointF privacy;
    QPointF separator;
    QPointF terms;
    bool separatorShown = false;
    double height = 0;
};

// `spacing` separates the pieces on a line and the lines.
[[nodiscard]] LegalLinksPlacement placeLegalLinks(QSizeF privacy, QSizeF separator, QSizeF terms, double spacing,
                                                  double width);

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

    [[nodiscard]] Q_INVOKABLE korvo::auth::LegalLinksPlacement place(QSizeF privacy, QSizeF separator, QSizeF terms,
                                                                     double spacing, double width) const;

    Q_INVOKABLE void openPrivacy();
    Q_INVOKABLE void openTerms();
    // Opens `page`; completes once the launcher has answered.
    QCoro::Task<> open(Page page);

Q_SIGNALS:
    // "Couldn't open " and the link's label.
    void message(const QString &text);
};

} // namespace korvo::auth
