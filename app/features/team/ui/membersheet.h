#pragma once
// The member sheet: who the person is, what their role allows, whether their
// account works, when they were last active, whether alarms reach them and
// what the viewer may do. It writes nothing: it closes with the chosen
// action, and the screen that opened it carries it out.

#include "features/team/state/membersheetcontent.h"
#include "features/team/ui/teamrowitems.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

struct RosterEntry;

// What the opener hands the sheet; QML only passes it on.
struct MemberSheetInput {
    Q_GADGET
    QML_VALUE_TYPE(memberSheetInput)

public:
    MemberSheetSubject subject;
    std::optional<QDateTime> onCallAsOf;
    bool onCallKnown = false;
    QString siteName;
    MemberSheetOptions options;
};

// Shows the sheet over the window of `context`; the chosen action, or none
// when it is dismissed.
QCoro::Task<std::optional<MemberSheetAction>> showMemberSheet(QPointer<QQuickItem> context, RosterEntry entry,
                                                              std::optional<QDateTime> onCallAsOf, bool onCallKnown,
                                                              QString siteName, MemberSheetOptions options = {});
// The same for a subject already taken from its entry.
QCoro::Task<std::optional<MemberSheetAction>> showMemberSheet(QPointer<QQuickItem> context, MemberSheetInput input);

namespace teamui {

// One row of a member sheet card: an action row when `action` is set (a
// MemberSheetAction value, else -1), with its leading icon (an Icon value,
// else -1).
class MemberSheetRowItem {
    Q_GADGET
    QML_VALUE_TYPE(memberSheetRowItem)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(bool attention MEMBER attention)
    Q_PROPERTY(int action MEMBER action)
    Q_PROPERTY(int icon MEMBER icon)
public:
    QString key;
    QString title;
    QString value;
    QString subtitle;
    bool attention = false;
    int action = -1;
    int icon = -1;
    [[nodiscard]] static MemberSheetRowItem of(const MemberSheetRow &row);
    friend bool operator==(const MemberSheetRowItem &, const MemberSheetRowItem &) = default;
};

class MemberSheetCardItem {
    Q_GADGET
    QML_VALUE_TYPE(memberSheetCardItem)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString header MEMBER header)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QList<korvo::teamui::MemberSheetRowItem> rows MEMBER rows)
public:
    QString key;
    QString header;
    QString caption;
    QList<MemberSheetRowItem> rows;
    [[nodiscard]] static MemberSheetCardItem of(const MemberSheetCard &card);
    friend bool operator==(const MemberSheetCardItem &, const MemberSheetCardItem &) = default;
};

} // namespace teamui

// The sheet's content, computed when the sheet is made from its input and
// the container's clock, super-admin flag and view-as state.
class MemberSheetModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(korvo::MemberSheetInput input READ input WRITE setInput NOTIFY changed)
    Q_PROPERTY(QString identifier READ identifier NOTIFY changed)
    Q_PROPERTY(QString address READ address NOTIFY changed)
    Q_PROPERTY(QString avatarIdentity READ avatarIdentity NOTIFY changed)
    Q_PROPERTY(QString avatarInitials READ avatarInitials NOTIFY changed)
    Q_PROPERTY(int presence READ presence NOTIFY changed)
    Q_PROPERTY(QString semanticLabel READ semanticLabel NOTIFY changed)
    Q_PROPERTY(QList<korvo::teamui::TeamPillItem> pills READ pills NOTIFY changed)
    Q_PROPERTY(QList<korvo::teamui::MemberSheetCardItem> cards READ cards NOTIFY changed)
public:
    explicit MemberSheetModel(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] MemberSheetInput input() const { return m_input.value_or(MemberSheetInput()); }
    void setInput(const MemberSheetInput &input);
    [[nodiscard]] QString identifier() const;
    [[nodiscard]] QString address() const;
    [[nodiscard]] QString avatarIdentity() const;
    [[nodiscard]] QString avatarInitials() const;
    [[nodiscard]] int presence() const { return m_presence; }
    [[nodiscard]] QString semanticLabel() const;
    [[nodiscard]] QList<teamui::TeamPillItem> pills() const { return m_pills; }
    [[nodiscard]] QList<teamui::MemberSheetCardItem> cards() const { return m_cards; }
    // Computes again from the clock's "now".
    Q_INVOKABLE void refresh();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    std::optional<MemberSheetInput> m_input;
    bool m_complete = false;
    int m_presence = 0;
    QList<teamui::TeamPillItem> m_pills;
    QList<teamui::MemberSheetCardItem> m_cards;
};

} // namespace korvo
