#pragma once
// The account section's identity header as QML reads it, and the opener of
// the account-deletion sheet that start-up hands the section.

#include "core/kernel/providers.h"
#include "features/admin/state/accountsection.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class AccountPillItem {
    Q_GADGET
    QML_VALUE_TYPE(accountPillItem)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(int emphasis MEMBER emphasis CONSTANT) // a RoleEmphasis value
public:
    QString label;
    int emphasis = 0;
    bool operator==(const AccountPillItem &) const = default;
};

class AccountHeaderView {
    Q_GADGET
    QML_VALUE_TYPE(accountHeaderView)
    Q_PROPERTY(QString avatarIdentity MEMBER avatarIdentity CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT) // empty for none
    Q_PROPERTY(QString semanticLabel MEMBER semanticLabel CONSTANT)
    Q_PROPERTY(QList<korvo::AccountPillItem> pills MEMBER pills CONSTANT)
    Q_PROPERTY(bool pillsWrap MEMBER pillsWrap CONSTANT)
    Q_PROPERTY(bool compact MEMBER compact CONSTANT)
    Q_PROPERTY(bool inset MEMBER inset CONSTANT)
    Q_PROPERTY(bool tappable MEMBER tappable CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
public:
    QString avatarIdentity;
    QString title;
    QString subtitle;
    QString semanticLabel;
    QList<AccountPillItem> pills;
    bool pillsWrap = false;
    bool compact = false;
    bool inset = false;
    bool tappable = false;
    bool selected = false;

    [[nodiscard]] static AccountHeaderView of(const AccountIdentityHeaderContent &content);
    bool operator==(const AccountHeaderView &) const = default;
};

// The header of the account card. Its block passes where it is drawn (the
// host's placement, "onPage" without a host) and whether it is selected.
class AccountIdentityHeaderModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString placement READ placement WRITE setPlacement NOTIFY changed)
    Q_PROPERTY(bool hostSelected READ hostSelected WRITE setHostSelected NOTIFY changed)
    Q_PROPERTY(korvo::AccountHeaderView state READ state NOTIFY changed)
    // The header stands in a headerless card, except in the index, where only
    // its row is drawn.
    Q_PROPERTY(bool inCard READ inCard NOTIFY changed)
public:
    explicit AccountIdentityHeaderModel(QObject *parent = nullptr);

    [[nodiscard]] QString placement() const { return settingsIdentityPlacementName(m_placement); }
    void setPlacement(const QString &placement);
    [[nodiscard]] bool hostSelected() const { return m_hostSelected; }
    void setHostSelected(bool selected);
    [[nodiscard]] AccountHeaderView state() const { return m_view; }
    [[nodiscard]] bool inCard() const { return m_placement != SettingsIdentityPlacement::inIndex; }

private:
    SettingsIdentityPlacement m_placement = SettingsIdentityPlacement::onPage;
    bool m_hostSelected = false;
    AccountHeaderView m_view;
};

// Start-up: "Delete account" opens this feature's account-deletion sheet.
[[nodiscard]] Override accountDeletionOpenerOverride();

} // namespace korvo
