#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::modal {

// What showKorvoConfirm asks: a title, a message and the label of the
// confirming button. QML makes one with KorvoModal.confirmSpec(...).
struct KorvoConfirmSpec
{
    Q_GADGET
    QML_VALUE_TYPE(korvoConfirmSpec)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(QString confirmLabel MEMBER confirmLabel CONSTANT)

public:
    QString title;
    QString message;
    QString confirmLabel;

    friend bool operator==(const KorvoConfirmSpec &, const KorvoConfirmSpec &) = default;
};

} // namespace korvo::modal
