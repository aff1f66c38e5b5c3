#pragma once
// The rotation sheets: one names a rotation and sets its zone, cadence, turn
// length and first hand-off (and, for a new one, its first members); the
// other changes who is in a rotation and in what order. They only collect.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/state/rotationsheetstate.h"
#include "features/oncall/ui/oncallviewtexts.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace korvo {

// What a rotation sheet is opened with.
struct RotationSheetInput {
    Q_GADGET
    QML_VALUE_TYPE(rotationSheetInput)

public:
    QDateTime now;
    QList<BoardPerson> people;
    std::optional<BoardRotation> rotation;
};

} // namespace korvo

Q_DECLARE_METATYPE(korvo::BoardRotation)
Q_DECLARE_METATYPE(korvo::RotationEditorResult)
Q_DECLARE_METATYPE(korvo::ParticipantsEditorResult)

namespace korvo {

// For a new rotation without `current`; nothing when cancelled or dismissed.
[[nodiscard]] QCoro::Task<std::optional<RotationEditorResult>> showRotationEditor(
    QPointer<QQuickItem> context, QDateTime now, QList<BoardPerson> people,
    std::optional<BoardRotation> current = std::nullopt);

[[nodiscard]] QCoro::Task<std::optional<ParticipantsEditorResult>> showParticipantsEditor(
    QPointer<QQuickItem> context, QList<BoardPerson> people, BoardRotation rotation);

// The turn-length picker: 1, 2, 3, 4, 6, 8 or 12, each labelled by `label`.
[[nodiscard]] QCoro::Task<std::optional<int>> showOnCallNumber(QPointer<QQuickItem> context,
                                                               std::function<QString(int)> label);

// The member list that ParticipantEditor shows and changes in place; the
// sheet owning it rebuilds on changed().
class RotaMemberList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a rotation sheet")
    Q_PROPERTY(QList<korvo::teamui::OnCallSheetRowItem> rows READ rows NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // The editor's fixed texts.
    Q_PROPERTY(korvo::teamui::RotaMemberTexts texts READ texts CONSTANT)
public:
    explicit RotaMemberList(QObject *parent = nullptr) : QObject(parent) {}
    void reset(QList<BoardPerson> people, QList<RotaMember> members, std::optional<QString> onCallId);
    [[nodiscard]] const QList<RotaMember> &members() const { return m_members; }
    [[nodiscard]] QList<teamui::OnCallSheetRowItem> rows() const;
    [[nodiscard]] bool empty() const { return m_members.isEmpty(); }
    [[nodiscard]] static teamui::RotaMemberTexts texts();

    // A member's choices (move up, move down, take out) over `context`.
    Q_INVOKABLE void openMember(int index, QQuickItem *context);
    // The person picker of those not yet in the list.
    Q_INVOKABLE void addSomeone(QQuickItem *context);

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> memberFlow(QPointer<RotaMemberList> self, int index, QPointer<QQuickItem> context);
    static QCoro::Task<> addFlow(QPointer<RotaMemberList> self, QPointer<QQuickItem> context);

    QList<BoardPerson> m_people;
    QList<RotaMember> m_members;
    std::optional<QString> m_onCallId;
};

// The rotation sheet's state for its view; Save closes the sheet holding
// the caller with the result.
class RotationSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::RotationSheetInput input READ input WRITE setInput NOTIFY changed)
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY changed)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString editNote READ editNote CONSTANT)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    // Name, zone, cadence, turn, first hand-off.
    Q_PROPERTY(QList<korvo::teamui::OnCallSheetRowItem> rows READ rows NOTIFY changed)
    Q_PROPERTY(korvo::RotaMemberList *members READ members CONSTANT)
public:
    explicit RotationSheetModel(QObject *parent = nullptr);
    [[nodiscard]] RotationSheetInput input() const { return m_input; }
    void setInput(const RotationSheetInput &input);
    [[nodiscard]] bool isNew() const { return m_state.isNew; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString saveLabel() const;
    [[nodiscard]] static QString cancelLabel();
    [[nodiscard]] static QString editNote() { return rotationSheetTexts::editNote; }
    [[nodiscard]] bool canSave() const { return m_state.valid(); }
    [[nodiscard]] QList<teamui::OnCallSheetRowItem> rows() const;
    [[nodiscard]] RotaMemberList *members() { return &m_members; }
    [[nodiscard]] const RotationSheetState &state() const { return m_state; }

    // Row 0…4 tapped: each opens its picker over `context`.
    Q_INVOKABLE void edit(int row, QQuickItem *context);
    // Closes the sheet holding `from` with the result while valid.
    Q_INVOKABLE void save(QQuickItem *from);

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> editFlow(QPointer<RotationSheetModel> self, int row, QPointer<QQuickItem> context);
    static QCoro::Task<> pickHandoff(QPointer<RotationSheetModel> self, QPointer<QQuickItem> context);

    RotationSheetInput m_input;
    RotationSheetState m_state;
    RotaMemberList m_members;
};

class ParticipantsSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // With its rotation.
    Q_PROPERTY(korvo::RotationSheetInput input READ input WRITE setInput NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(bool noteWarning READ noteWarning NOTIFY changed)
    Q_PROPERTY(korvo::RotaMemberList *members READ members CONSTANT)
public:
    explicit ParticipantsSheetModel(QObject *parent = nullptr);
    [[nodiscard]] RotationSheetInput input() const { return m_input; }
    void setInput(const RotationSheetInput &input);
    [[nodiscard]] QString title() const;
    [[nodiscard]] static QString saveLabel() { return rotationSheetTexts::saveOrder; }
    [[nodiscard]] static QString cancelLabel();
    [[nodiscard]] QString note() const { return m_note.text; }
    [[nodiscard]] bool noteWarning() const { return m_note.warning; }
    [[nodiscard]] RotaMemberList *members() { return &m_members; }
    Q_INVOKABLE void save(QQuickItem *from);

Q_SIGNALS:
    void changed();

private:
    void refreshNote();

    RotationSheetInput m_input;
    BoardRotation m_rotation;
    ParticipantsNote m_note;
    RotaMemberList m_members;
};

} // namespace korvo
