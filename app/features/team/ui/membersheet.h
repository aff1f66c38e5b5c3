#pragma once
// The member sheet: who the person is, what their role allows, whether their
// account works, when they were last active, whether alarms reach them and
// what the viewer may do. It writes nothing: it closes with the chosen
// action, and the screen that opened it carries it out.

#include "features/team/state/membersheetcontent.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

struct RosterEntry;

// What the opener hands the sheet.
struct MemberSheetInput {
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

// The sheet's content, computed when the sheet is made from its input and
// the container's clock, super-admin flag and view-as state.
class MemberSheetModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // A korvo::MemberSheetInput held in a variant.
    Q_PROPERTY(QVariant input READ input WRITE setInput NOTIFY changed)
    Q_PROPERTY(QString identifier READ identifier NOTIFY changed)
    Q_PROPERTY(QString address READ address NOTIFY changed)
    Q_PROPERTY(QString avatarIdentity READ avatarIdentity NOTIFY changed)
    Q_PROPERTY(QString avatarInitials READ avatarInitials NOTIFY changed)
    Q_PROPERTY(int presence READ presence NOTIFY changed)
    Q_PROPERTY(QString semanticLabel READ semanticLabel NOTIFY changed)
    // [{kind, label, emphasis, muted}]
    Q_PROPERTY(QVariantList pills READ pills NOTIFY changed)
    // [{key, header, caption, rows: [{key, title, value, subtitle, attention, action, icon}]}];
    // action -1 for a read-only row, icon -1 for none.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
public:
    explicit MemberSheetModel(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] QVariant input() const { return m_input; }
    void setInput(const QVariant &input);
    [[nodiscard]] QString identifier() const;
    [[nodiscard]] QString address() const;
    [[nodiscard]] QString avatarIdentity() const;
    [[nodiscard]] QString avatarInitials() const;
    [[nodiscard]] int presence() const { return m_presence; }
    [[nodiscard]] QString semanticLabel() const;
    [[nodiscard]] QVariantList pills() const { return m_pills; }
    [[nodiscard]] QVariantList cards() const { return m_cards; }
    // Computes again from the clock's "now".
    Q_INVOKABLE void refresh();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    QVariant m_input;
    std::optional<MemberSheetInput> m_parsed;
    bool m_complete = false;
    int m_presence = 0;
    QVariantList m_pills;
    QVariantList m_cards;
};

} // namespace korvo

Q_DECLARE_METATYPE(korvo::MemberSheetInput)
