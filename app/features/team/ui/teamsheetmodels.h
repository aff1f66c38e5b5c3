/*
 * Declares three QObject models for QML and the row value that two of them list. Each model has
 * one changed signal shared by its non-constant properties, so a single write makes bindings
 * re-read everything, including values computed on demand such as rows and explanation. Inputs
 * come in through the writable properties, taps through choose or select, and typed text through
 * submit, which also updates the error text.
 */
#pragma once
// The models of the invite, phone and role sheets: their texts, the chosen
// role, the validation on submit and the value each sheet closes with.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace korvo {

namespace teamui {

// One role row of the invite and role sheets.
class RoleOptionItem {
    // A plain value type: a list of rows handed to QML is a snapshot, and later changes show only
    // once rows is read again after changed().
    Q_GADGET
    QML_VALUE_TYPE(roleOptionItem)
    Q_PROPERTY(int role MEMBER role) // an FlRole value
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool tappable MEMBER tappable)
public:
    int role = 0;
    QString title;
    QString subtitle;
    bool selected = false;
    // Invite rows keep this default; RolePickerModel::rows() turns it off for the member's current
    // role.
    bool tappable = true;
    // Compares member by member, so a field added to the class takes part without further edits.
    friend bool operator==(const RoleOptionItem &, const RoleOptionItem &) = default;
};

} // namespace teamui

// Roles cross to QML as the FlRole's int.
class InviteSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<int> roles READ roles WRITE setRoles NOTIFY changed)
    Q_PROPERTY(QString accessScope READ accessScope WRITE setAccessScope NOTIFY changed)
    Q_PROPERTY(int chosenRole READ chosenRole NOTIFY changed)
    Q_PROPERTY(QList<korvo::teamui::RoleOptionItem> rows READ rows NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString emailLabel READ emailLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString sendLabel READ sendLabel CONSTANT)
public:
    explicit InviteSheetModel(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] QList<int> roles() const { return m_roles; }
    // Also resets the chosen role, so a call to choose() has to come after it to last.
    void setRoles(const QList<int> &roles);
    [[nodiscard]] QString accessScope() const { return m_accessScope; }
    void setAccessScope(const QString &scope);
    [[nodiscard]] int chosenRole() const { return m_chosen; }
    // Builds a new list on each read and leaves out ints outside the FlRole range, so it can be
    // shorter than roles().
    [[nodiscard]] QList<teamui::RoleOptionItem> rows() const;
    [[nodiscard]] QString caption() const;
    [[nodiscard]] QString emailError() const { return m_emailError; }
    [[nodiscard]] static QString title();
    [[nodiscard]] static QString emailLabel();
    [[nodiscard]] static QString cancelLabel();
    [[nodiscard]] static QString sendLabel();
    // A refused role is not reported to the caller; chosenRole() tells whether the call took
    // effect.
    Q_INVOKABLE void choose(int role);
    // {email, role} for a valid address; null (and the message shown) otherwise.
    Q_INVOKABLE QVariant submit(const QString &text);

Q_SIGNALS:
    // Emitted not only on property writes but also when submit() stores or clears the error text.
    void changed();

private:
    // As written by the caller, possibly with ints that are not roles.
    QList<int> m_roles;
    QString m_accessScope;
    // Stays 0 until setRoles() runs; from then on it holds a valid FlRole value.
    int m_chosen = 0;
    // Empty means no message: a failed submit() fills it, the next one that passes empties it.
    QString m_emailError;
};

// Explains the number on record and checks a replacement for it. The four writable properties only
// feed explanation(); neither submit() nor removal() looks at them, so the outcome depends on the
// typed text or the button alone.
class PhoneSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(bool hasPhone READ hasPhone WRITE setHasPhone NOTIFY changed)
    Q_PROPERTY(QString masked READ masked WRITE setMasked NOTIFY changed)
    Q_PROPERTY(bool verified READ verified WRITE setVerified NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString fieldLabel READ fieldLabel CONSTANT)
    Q_PROPERTY(QString helperText READ helperText CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString removeLabel READ removeLabel CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)
public:
    explicit PhoneSheetModel(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] QString email() const { return m_email; }
    void setEmail(const QString &email);
    [[nodiscard]] bool hasPhone() const { return m_hasPhone; }
    void setHasPhone(bool has);
    [[nodiscard]] QString masked() const { return m_masked; }
    void setMasked(const QString &masked);
    [[nodiscard]] bool verified() const { return m_verified; }
    void setVerified(bool verified);
    [[nodiscard]] QString explanation() const;
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] static QString title();
    [[nodiscard]] static QString fieldLabel();
    [[nodiscard]] static QString helperText();
    [[nodiscard]] static QString hint();
    [[nodiscard]] static QString cancelLabel();
    [[nodiscard]] static QString removeLabel();
    [[nodiscard]] static QString saveLabel();
    // {number: "+digits"} for a valid number; null (and the message shown) otherwise.
    Q_INVOKABLE QVariant submit(const QString &text);
    // {number: null}: remove the number on record.
    Q_INVOKABLE [[nodiscard]] static QVariant removal();

Q_SIGNALS:
    void changed();

private:
    QString m_email;
    // Decides whether the masked text and the verified flag count: while it is false,
    // explanation() ignores both.
    bool m_hasPhone = false;
    QString m_masked;
    bool m_verified = false;
    // Written by submit() alone, so changing the member's details leaves an earlier message in
    // place.
    QString m_error;
};

// Lets one role be picked in place of the member's present one. Two ints carry the state:
// m_current is the role the member has, m_selected the one marked in the list. They stay equal
// until select() accepts another option.
class RolePickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY changed)
    Q_PROPERTY(QList<int> roles READ roles WRITE setRoles NOTIFY changed)
    Q_PROPERTY(int selected READ selected NOTIFY changed)
    // The member's current role cannot be tapped.
    Q_PROPERTY(QList<korvo::teamui::RoleOptionItem> rows READ rows NOTIFY changed)
    Q_PROPERTY(bool onlyOption READ onlyOption NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString noOtherRole READ noOtherRole CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)
public:
    explicit RolePickerModel(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] int current() const { return m_current; }
    // Ignores an int outside the FlRole range, without a signal and with the former state kept.
    void setCurrent(int role);
    [[nodiscard]] QList<int> roles() const { return m_roles; }
    void setRoles(const QList<int> &roles);
    [[nodiscard]] int selected() const { return m_selected; }
    // Marks m_selected as selected and m_current as not tappable; before any pick both marks fall
    // on the same role.
    [[nodiscard]] QList<teamui::RoleOptionItem> rows() const;
    [[nodiscard]] bool onlyOption() const;
    // With both at 1 this is false; once select(2) is accepted it is true, and an accepted
    // setCurrent() makes it false again.
    [[nodiscard]] bool canConfirm() const { return m_selected != m_current; }
    [[nodiscard]] static QString title();
    [[nodiscard]] static QString noOtherRole();
    [[nodiscard]] static QString cancelLabel();
    [[nodiscard]] static QString confirmLabel();
    // Selects an option; the member's current role cannot be tapped.
    Q_INVOKABLE void select(int role);

Q_SIGNALS:
    void changed();

private:
    // Changes only together with m_selected, in setCurrent().
    int m_current = 0;
    int m_selected = 0;
    // Kept as written; ints that are not roles are skipped when the options are worked out.
    QList<int> m_roles;
};

} // namespace korvo
