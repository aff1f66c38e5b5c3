#pragma once
// The cover sheet for QML: the rows of its three cards, the preview and the
// check that enables "Book the cover", and the pickers its rows open. It
// only collects; the result it closes with is booked by the cover flow.

#include "features/oncall/state/coversheet.h"
#include "features/oncall/ui/oncallviewtexts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

// What the opener hands the sheet.
struct CoverSheetInput {
    Q_GADGET
    QML_VALUE_TYPE(coverSheetInput)

public:
    BoardSchedule schedule;
    QList<BoardPerson> people;
    QDateTime now;
    std::optional<BoardPerson> comingOff;
};

class CoverSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::CoverSheetInput input READ input WRITE setInput NOTIFY changed)
    Q_PROPERTY(QList<korvo::teamui::CoverKindRowItem> kindRows READ kindRows NOTIFY changed)
    Q_PROPERTY(bool needsOff READ needsOff NOTIFY changed)
    Q_PROPERTY(bool needsOn READ needsOn NOTIFY changed)
    // The "Coming off" and "Taking the pages" rows.
    Q_PROPERTY(korvo::teamui::CoverPersonRow offRow READ offRow NOTIFY changed)
    Q_PROPERTY(korvo::teamui::CoverPersonRow onRow READ onRow NOTIFY changed)
    Q_PROPERTY(QList<korvo::teamui::CoverPresetRowItem> presetRows READ presetRows NOTIFY changed)
    Q_PROPERTY(bool custom READ custom NOTIFY changed)
    Q_PROPERTY(QString customSubtitle READ customSubtitle NOTIFY changed)
    Q_PROPERTY(QString startValue READ startValue NOTIFY changed)
    Q_PROPERTY(QString endValue READ endValue NOTIFY changed)
    Q_PROPERTY(bool endAttention READ endAttention NOTIFY changed)
    Q_PROPERTY(QString preview READ preview NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(korvo::teamui::CoverSheetTexts texts READ texts CONSTANT)

public:
    explicit CoverSheetModel(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] CoverSheetInput input() const { return m_input; }
    void setInput(const CoverSheetInput &input);
    [[nodiscard]] QList<teamui::CoverKindRowItem> kindRows() const;
    [[nodiscard]] bool needsOff() const;
    [[nodiscard]] bool needsOn() const;
    [[nodiscard]] teamui::CoverPersonRow offRow() const { return personRow(CoverRole::comingOff); }
    [[nodiscard]] teamui::CoverPersonRow onRow() const { return personRow(CoverRole::taking); }
    [[nodiscard]] QList<teamui::CoverPresetRowItem> presetRows() const;
    [[nodiscard]] bool custom() const;
    [[nodiscard]] QString customSubtitle() const;
    [[nodiscard]] QString startValue() const;
    [[nodiscard]] QString endValue() const;
    [[nodiscard]] bool endAttention() const;
    [[nodiscard]] QString preview() const;
    [[nodiscard]] bool valid() const;
    [[nodiscard]] static teamui::CoverSheetTexts texts();
    // The sheet's state, once its input is read.
    [[nodiscard]] const std::optional<CoverSheet> &sheet() const { return m_sheet; }

    // An intent as its CoverIntent's int.
    Q_INVOKABLE void setIntent(int intent);
    Q_INVOKABLE void choosePreset(int index);
    // 0: taking the pages, 1: coming off. Opens the person picker over the
    // window of `from`; cancelling keeps the previous choice.
    Q_INVOKABLE void pickPerson(int role, QQuickItem *from);
    // The date, then the time, of a custom start (or end).
    Q_INVOKABLE void pickCustom(bool end, QQuickItem *from);
    // A korvo::CoverSheetResult in a variant; null while the sheet is not valid.
    Q_INVOKABLE [[nodiscard]] QVariant result() const;

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] teamui::CoverPersonRow personRow(CoverRole role) const;
    QCoro::Task<> pickPersonFlow(CoverRole role, QPointer<QQuickItem> from);
    QCoro::Task<> pickCustomFlow(bool end, QPointer<QQuickItem> from);

    CoverSheetInput m_input;
    std::optional<CoverSheet> m_sheet;
};

// Opens the cover sheet over the window of `context`; its result, or nothing
// when it is cancelled or dismissed.
[[nodiscard]] QCoro::Task<std::optional<CoverSheetResult>> showCoverSheet(QPointer<QQuickItem> context,
                                                                          std::optional<BoardPerson> comingOff,
                                                                          QDateTime now, QList<BoardPerson> people,
                                                                          BoardSchedule schedule);

} // namespace korvo

