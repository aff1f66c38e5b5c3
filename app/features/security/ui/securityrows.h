#pragma once
// The rows of one security card, as its view model decides them: the QML
// draws each row as it is told (setting row, switch row, heading or busy
// row) and hands taps back by the row's key.

#include "design_system/components/rows/korvorowkind.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

struct SecurityRow {
    enum class Type { setting, toggle, heading, spinner };

    QString key;
    Type type = Type::setting;
    QString title;
    QString subtitle;
    QString value;
    ds::KorvoRowKind kind = ds::KorvoRowKind::readOnly;
    bool attention = false;
    int leadingIcon = -1;     // a glyph of the icon font, or -1
    bool tappable = false;    // a tap runs the card's action for the key
    bool busy = false;        // a small spinner at the trailing end
    QString pill;             // a pill beside the title ("This device")
    QString semanticLabel;    // what assistive technology reads instead of the title
    bool checked = false;     // switch rows
    bool dividerBefore = false;

    bool operator==(const SecurityRow &) const = default;
};

class SecurityRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the security cards' view models")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    // What QML draws for a row.
    enum RowType { SettingRow, SwitchRow, HeadingRow, SpinnerRow };
    Q_ENUM(RowType)

    enum Role {
        KeyRole = Qt::UserRole + 1,
        TypeRole,
        TitleRole,
        SubtitleRole,
        ValueRole,
        KindRole,
        AttentionRole,
        LeadingIconRole,
        TappableRole,
        BusyRole,
        PillRole,
        SemanticLabelRole,
        CheckedRole,
        DividerBeforeRole,
    };

    explicit SecurityRowsModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<SecurityRow> &rows() const { return m_rows; }
    // Rows with the same keys in the same order change in place; any other
    // change resets the model.
    void setRows(QList<SecurityRow> rows);

    // The row with `key`, or null.
    [[nodiscard]] const SecurityRow *find(const QString &key) const;

Q_SIGNALS:
    void countChanged();

private:
    QList<SecurityRow> m_rows;
};

// Sets dividerBefore on every row that follows another one.
void separateRows(QList<SecurityRow> &rows);

} // namespace korvo
