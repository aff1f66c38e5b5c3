#pragma once
// The rows of the developer readings page, dashboard by dashboard (the
// dashboard role is the section). Rows with the same keys in the same order
// change in place, so live updates keep the list where it is.

#include "features/dashboards/ui/devreadingrow.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class DevReadingRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by DevReadingsModel")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Status { Loading, Failed, Ready };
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
