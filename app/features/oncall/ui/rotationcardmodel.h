#pragma once
// The rotation card for its view: the rotation looked up on the view's
// board, its caption, order strip and next hand-off, what the user's rights
// offer, and the four actions. The order strip's nodes have a model of their
// own, so the strip draws from the rotation, the board and now alone.

#include "features/oncall/state/rotationcard.h"
#include "features/oncall/ui/escalationsteppermodel.h"
#include "features/oncall/ui/oncallboardviewmodel.h"
#include "features/oncall/ui/rotationsheets.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvo::teamui {

// [{index, number, label, avatarKey, current, next, reach (0 reachable,
// 1 unreachable, 2 unknown), reachNote, nextNote, spoken}]
[[nodiscard]] QVariantList rotationStripRows(const BoardRotation &rotation, const OnCallBoard &board,
                                             const QDateTime &now);

class RotationOrderStripModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A korvo::BoardRotation and a korvo::OnCallBoard held in variants.
    Q_PROPERTY(QVariant rotation READ rotation WRITE setRotation NOTIFY changed)
    Q_PROPERTY(QVariant board READ board WRITE setBoard NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY changed)
    Q_PROPERTY(QVariantList nodes READ nodes NOTIFY changed)
    Q_PROPERTY(QString onCallNow READ onCallNow CONSTANT)
public:
    explicit RotationOrderStripModel(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] QVariant rotation() const { return QVariant::fromValue(m_rotation); }
    void setRotation(const QVariant &rotation);
    [[nodiscard]] QVariant board() const { return QVariant::fromValue(m_board); }
    void setBoard(const QVariant &board);
    [[nodiscard]] QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);
    [[nodiscard]] QVariantList nodes() const { return m_nodes; }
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
    QVariantList m_nodes;
};

class RotationCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::teamui::OnCallBoardViewModel *view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QString rotationId READ rotationId WRITE setRotationId NOTIFY changed)
    // False when the board holds no such rotation (the card then shows nothing).
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(QVariant rotation READ rotation NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(bool hasParticipants READ hasParticipants NOTIFY changed)
    Q_PROPERTY(bool hasNextHandoff READ hasNextHandoff NOTIFY changed)
    Q_PROPERTY(QString nextHandoffSubtitle READ nextHandoffSubtitle NOTIFY changed)
    Q_PROPERTY(QString nextHandoffValue READ nextHandoffValue NOTIFY changed)
    Q_PROPERTY(bool canManage READ canManage NOTIFY changed)
    // With the manage right and a Deletable on the rotation.
    Q_PROPERTY(bool showDeleteRow READ showDeleteRow NOTIFY changed)
    // {ok, subtitle, value} for OnCallDeleteRow.
    Q_PROPERTY(QVariantMap deleteFields READ deleteFields NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
public:
    explicit RotationCardModel(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] OnCallBoardViewModel *view() const { return m_view; }
    void setView(OnCallBoardViewModel *view);
    [[nodiscard]] QString rotationId() const { return m_rotationId; }
    void setRotationId(const QString &id);
    [[nodiscard]] bool found() const { return m_rotation.has_value(); }
    [[nodiscard]] QVariant rotation() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString caption() const;
    [[nodiscard]] bool hasParticipants() const { return m_rotation && !m_rotation->participants.isEmpty(); }
    [[nodiscard]] bool hasNextHandoff() const { return m_next.has_value(); }
    [[nodiscard]] QString nextHandoffSubtitle() const { return m_next ? m_next->subtitle : QString(); }
    [[nodiscard]] QString nextHandoffValue() const { return m_next ? m_next->value : QString(); }
    [[nodiscard]] bool canManage() const { return m_view && m_view->canManage(); }
    [[nodiscard]] bool showDeleteRow() const { return canManage() && m_rotation && m_rotation->deletable; }
    [[nodiscard]] QVariantMap deleteFields() const;
    [[nodiscard]] static QVariantMap texts();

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
