/*
 * Exposes a single computed look to QML as flat properties. The getters read from that stored look
 * and do no work beyond filling in empty captions and converting the register lines. Colors are
 * the one input QML writes, with a signal of their own; the other two inputs arrive through
 * watches once the model is attached.
 */
#pragma once
// The stat cluster's two figures, critical conditions and assets online, from
// the alarm conditions and the overview snapshot.

#include "design_system/tokens/fernlocolors.h"
#include "features/overview/state/slottiles.h"
#include "ui/viewmodel/viewmodel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// One register line under a figure.
class StatRegisterLine {
    // A gadget is copied by value, so QML holds its own lines and is not affected when the look is
    // replaced.
    Q_GADGET
    QML_VALUE_TYPE(statRegisterLine)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QColor color MEMBER color)
public:
    QString text;
    QColor color;
    friend bool operator==(const StatRegisterLine &, const StatRegisterLine &) = default;
};

// The two figures share one changed signal, so a change in either makes QML read both again.
class StatClusterModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(QString criticalLabel READ criticalLabel NOTIFY changed)
    Q_PROPERTY(QString criticalValue READ criticalValue NOTIFY changed)
    Q_PROPERTY(QColor criticalColor READ criticalColor NOTIFY changed)
    // Empty when there is none; it stands inline after the value.
    Q_PROPERTY(QString criticalCaption READ criticalCaption NOTIFY changed)
    Q_PROPERTY(QList<korvo::StatRegisterLine> criticalRegister READ criticalRegister NOTIFY changed)
    Q_PROPERTY(QString assetsLabel READ assetsLabel NOTIFY changed)
    Q_PROPERTY(QString assetsValue READ assetsValue NOTIFY changed)
    Q_PROPERTY(QColor assetsColor READ assetsColor NOTIFY changed)
    Q_PROPERTY(QString assetsCaption READ assetsCaption NOTIFY changed)

public:
    explicit StatClusterModel(QObject *parent = nullptr);

    [[nodiscard]] ds::FernloColors colors() const { return m_colors; }
    void setColors(const ds::FernloColors &colors);
    // The whole look for C++ callers. The reference stays valid as long as the model, but its
    // content changes with the next recompute.
    [[nodiscard]] const StatClusterLook &look() const { return m_look; }

    [[nodiscard]] QString criticalLabel() const { return m_look.critical.label; }
    [[nodiscard]] QString criticalValue() const { return m_look.critical.value; }
    [[nodiscard]] QColor criticalColor() const { return m_look.critical.valueColor; }
    // A caption that is absent and one that is empty look the same to QML.
    [[nodiscard]] QString criticalCaption() const { return m_look.critical.caption.value_or(QString()); }
    // Builds a new list at each call, so a binding that reads it often is better served by keeping
    // the result.
    [[nodiscard]] QList<StatRegisterLine> criticalRegister() const;
    [[nodiscard]] QString assetsLabel() const { return m_look.assets.label; }
    [[nodiscard]] QString assetsValue() const { return m_look.assets.value; }
    [[nodiscard]] QColor assetsColor() const { return m_look.assets.valueColor; }
    [[nodiscard]] QString assetsCaption() const { return m_look.assets.caption.value_or(QString()); }

Q_SIGNALS:
    // Sent before the look is recomputed, so figure colors may still be the old ones in its
    // handler; changed follows if they differ.
    void colorsChanged();
    void changed();

protected:
    void attached() override;

private:
    void recompute();

    ds::FernloColors m_colors;
    // Default conditions until the watch first reports, which the look treats like any others.
    AlarmConditions m_conditions;
    std::optional<OverviewSnapshot> m_snapshot;
    // Must be replaced through recompute, which compares it with the new look to decide on the
    // signal.
    StatClusterLook m_look;
};

} // namespace korvo
