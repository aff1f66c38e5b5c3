#pragma once
// The section's own texts and the entry block's choices, for its QML: the
// entry block draws the Passkeys card on the section's page, a selectable
// row in the settings index and a plain row on the hub.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class SecuritySection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(int icon READ icon CONSTANT)
    Q_PROPERTY(QString passkeysTitle READ passkeysTitle CONSTANT)
    Q_PROPERTY(QString passkeysCaption READ passkeysCaption CONSTANT)
    Q_PROPERTY(QString passkeyLoginTitle READ passkeyLoginTitle CONSTANT)
    Q_PROPERTY(QString approvalDevicesTitle READ approvalDevicesTitle CONSTANT)
    Q_PROPERTY(QString approvalDevicesCaption READ approvalDevicesCaption CONSTANT)
    Q_PROPERTY(QString mobileNumberTitle READ mobileNumberTitle CONSTANT)
    Q_PROPERTY(QString mobileNumberCaption READ mobileNumberCaption CONSTANT)
    Q_PROPERTY(QString emailCodesTitle READ emailCodesTitle CONSTANT)
    // The entry row's leading slot, in base spacing units.
    Q_PROPERTY(double entryLeadingUnits READ entryLeadingUnits CONSTANT)

public:
    // What the entry block draws for a host placement.
    enum EntryForm { PasskeysCard, IndexRow, HubRow };
    Q_ENUM(EntryForm)

    explicit SecuritySection(QObject *parent = nullptr);

    [[nodiscard]] static QString title();
    [[nodiscard]] static QString description();
    [[nodiscard]] static int icon();
    [[nodiscard]] static QString passkeysTitle();
    [[nodiscard]] static QString passkeysCaption();
    [[nodiscard]] static QString passkeyLoginTitle();
    [[nodiscard]] static QString approvalDevicesTitle();
    [[nodiscard]] static QString approvalDevicesCaption();
    [[nodiscard]] static QString mobileNumberTitle();
    [[nodiscard]] static QString mobileNumberCaption();
    [[nodiscard]] static QString emailCodesTitle();
    [[nodiscard]] static double entryLeadingUnits() { return 8.5; }

    // "onHub", "inIndex" or "onPage"; anything else (no host) counts as "onPage".
    Q_INVOKABLE [[nodiscard]] static korvo::SecuritySection::EntryForm entryForm(const QString &placement);
    // The entry row: select in the index, navigate elsewhere (a KorvoRowKind).
    Q_INVOKABLE [[nodiscard]] static int entryRowKind(const QString &placement);
    // Selected (and its tile emphasised) only in the index and when the host says so.
    Q_INVOKABLE [[nodiscard]] static bool entrySelected(const QString &placement, bool hostSelected);
};

} // namespace korvo
