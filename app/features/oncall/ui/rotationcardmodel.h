#pragma once
// The rotation card for its view: the rotation looked up on the view's
// board, its caption, order strip and next hand-off, what the user's rights
// offer, and the four actions. The order strip's nodes have a model of their
// own, so the strip draws from the rotation, the board and now alone.

#include "features/oncall/state/rotationcard.h"
#include "features/oncall/ui/escalationsteppermodel.h"
#include "features/oncall/ui/oncallboardviewmodel.h"
#include "features/oncall/ui/oncallvalues.h"
#include "features/oncall/ui/rotationsheets.h"
#include "features/oncall/ui/oncallviewtexts.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvo::teamui {

// One participant's node of the order strip.
class RotationStripNodeItem {
    Q_GADGET
    QML_VALUE_TYPE(rotationStripNodeItem)
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString number MEMBER number)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString avatarKey MEMBER avatarKey)
    Q_PROPERTY(bool current MEMBER current)
    Q_PROPERTY(bool next MEMBER next)
    // A StripReach, as an int: 0 reachable, 1 unreachable, 2 unknown.
    Q_PROPERTY(int reach MEMBER reach)
    Q_PROPERTY(QString reachNote MEMBER reachNote)
    Q_PROPERTY(QString nextNote MEMBER nextNote)
    Q_PROPERTY(QString spoken MEMBER spoken)

public:
    int index = 0;
    QString number;
    QString label;
    QString avatarKey;
    bool current = false;
    bool next = false;
    int reach = 0;
    QString reachNote;
    QString nextNote;
    QString spoken;
    friend bool operator==(const RotationStripNodeItem &, const RotationStripNodeItem &) = default;
};

[[nodiscard]] QList<RotationStripNodeItem> rotationStripRows(const BoardRotation &rotation, const OnCallBoard &board,
                                                             const QDateTime &now);

class RotationOrderStripModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::teamui::BoardRotationValue rotation READ rotation WRITE setRotation NOTIFY changed)
    Q_PROPERTY(korvo::teamui::OnCallBoardValue board READ board WRITE setBoard NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY changed)
    Q_PROPERTY(QList<korvo::teamui::RotationStripNodeItem> nodes READ nodes NOTIFY changed)
    Q_PROPERTY(QString onCallNow READ onCallNow CONSTANT)
public:
    explicit RotationOrderStripModel(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] BoardRotationValue rotation() const { return {m_rotation}; }
    void setRotation(const BoardRotationValue &rotation);
    [[nodiscard]] OnCallBoardValue board() const { return {m_board}; }
    void setBoard(const OnCallBoardValue &board);
    [[nodiscard]] QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);
    [[nodiscard]] QList<RotationStripNodeItem> nodes() const { return m_nodes; }
    [[nodiscard]] static QString onCallNow();
    // Whether the nodes run in one row at this width.
    Q_INVOKABLE [[nodiscard]] bool inRow(double width, double unit) const;

Q_SIGNALS:
    void changed();

private:
    void refresh();

    BoardRotation m_rotation;
    OnCallBoard m_board;
    QDateTime m_now;
    QList<RotationStripNodeItem> m_nodes;
};

class RotationCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::teamui::OnCallBoardViewModel *view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QString rotationId READ rotationId WRITE setRotationId NOTIFY changed)
    // False when the board holds no such rotation (the card then shows nothing).
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(korvo::teamui::BoardRotationValue rotation READ rotation NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(bool hasParticipants READ hasParticipants NOTIFY changed)
    Q_PROPERTY(bool hasNextHandoff READ hasNextHandoff NOTIFY changed)
    Q_PROPERTY(QString nextHandoffSubtitle READ nextHandoffSubtitle NOTIFY changed)
    Q_PROPERTY(QString nextHandoffValue READ nextHandoffValue NOTIFY changed)
    Q_PROPERTY(bool canManage READ canManage NOTIFY changed)
    // With the manage right and a Deletable on the rotation.
    Q_PROPERTY(bool showDeleteRow READ showDeleteRow NOTIFY changed)
    // What OnCallDeleteRow shows.
    Q_PROPERTY(korvo::teamui::DeleteRowFields deleteFields READ deleteFields NOTIFY changed)
    Q_PROPERTY(korvo::teamui::RotationCardTexts texts READ texts CONSTANT)
public:
    explicit RotationCardModel(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] OnCallBoardViewModel *view() const { return m_view; }
    void setView(OnCallBoardViewModel *view);
    [[nodiscard]] QString rotationId() const { return m_rotationId; }
    void setRotationId(const QString &id);
    [[nodiscard]] bool found() const { return m_rotation.has_value(); }
    [[nodiscard]] BoardRotationValue rotation() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString caption() const;
    [[nodiscard]] bool hasParticipants() const { return m_rotation && !m_rotation->participants.isEmpty(); }
    [[nodiscard]] bool hasNextHandoff() const { return m_next.has_value(); }
    [[nodiscard]] QString nextHandoffSubtitle() const { return m_next ? m_next->subtitle : QString(); }
    [[nodiscard]] QString nextHandoffValue() const { return m_next ? m_next->value : QString(); }
    [[nodiscard]] bool canManage() const { return m_view && m_view->canManage(); }
    [[nodiscard]] bool showDeleteRow() const { return canManage() && m_rotation && m_rotation->deletable; }
    [[nodiscard]] DeleteRowFields deleteFields() const;
    [[nodiscard]] static RotationCardTexts texts();

    // The card's actions; each does nothing while a board write runs.
    Q_INVOKABLE void rotationSettings();
    Q_INVOKABLE void editParticipants();
    Q_INVOKABLE void handOverTo(int index);
    Q_INVOKABLE void deleteRotation();

Q_SIGNALS:
    void changed();

private:
    void refresh();
    [[nodiscard]] bool mayAct() const;

    QPointer<OnCallBoardViewModel> m_view;
    QMetaObject::Connection m_viewConnection;
    QString m_rotationId;
    std::optional<BoardRotation> m_rotation;
    std::optional<NextHandoffRow> m_next;
};

} // namespace korvo::teamui
