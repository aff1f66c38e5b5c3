#pragma once
// The rows of the developer readings page, dashboard by dashboard (the
// dashboard role is the section). Rows with the same keys in the same order
// change in place, so live updates keep the list where it is.

#include "features/dashboards/state/devreadingrow.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// A row's fact for QML.
class DevReadingFactItem {
    Q_GADGET
    QML_VALUE_TYPE(devReadingFact)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)

public:
    QString label;
    QString value;

    [[nodiscard]] static DevReadingFactItem of(const DevReadingFact &fact) { return {fact.label, fact.value}; }
    friend bool operator==(const DevReadingFactItem &, const DevReadingFactItem &) = default;
};

// A band of a row's scale for QML.
class DevReadingSegmentItem {
    Q_GADGET
    QML_VALUE_TYPE(devReadingSegment)
    Q_PROPERTY(double start MEMBER start CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(bool active MEMBER active CONSTANT)

public:
    double start = 0.0;
    double width = 0.0;
    QColor color;
    QString text;
    bool active = false;

    [[nodiscard]] static DevReadingSegmentItem of(const DevReadingSegment &segment)
    {
        return {segment.start, segment.width, segment.color, segment.text, segment.active};
    }
    friend bool operator==(const DevReadingSegmentItem &, const DevReadingSegmentItem &) = default;
};

class DevReadingRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by DevReadingsModel")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    // A row's own status (DevReadingRow::Status), for QML.
    enum Status {
        Loading = int(DevReadingRow::Status::loading),
        Failed = int(DevReadingRow::Status::failed),
        Ready = int(DevReadingRow::Status::ready),
    };
    Q_ENUM(Status)
    // SafetyFamily, for QML.
    enum Family { Neutral, Warning, Alarm };
    Q_ENUM(Family)

    enum Role {
        KeyRole = Qt::UserRole + 1,
        DashboardRole,
        IsNoteRole,
        StatusRole,
        NoteRole,
        TitleRole,
        PanelTypeRole,
        TextRole,
        FamilyRole,
        FamilyColorRole,
        FactsRole,
        SegmentsRole,
    };

    explicit DevReadingRows(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<DevReadingRow> &rows() const { return m_rows; }
    void setRows(QList<DevReadingRow> rows);

Q_SIGNALS:
    void countChanged();

private:
    QList<DevReadingRow> m_rows;
};

} // namespace korvo
