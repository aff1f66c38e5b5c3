#pragma once

#include "design_system/components/buttons/korvobuttonlook.h"
#include "design_system/tokens/fernlospacing.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace korvo::ds {

// The deciding half of KorvoButton.qml: from the theme's sets and the
// button's state it gives the colours, the glow and the spoken name, so the
// QML only lays them out.
class KorvoButtonModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::FernloColors colors MEMBER m_colors WRITE setColors NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloEffects effects MEMBER m_effects WRITE setEffects NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloElevation elevation MEMBER m_elevation WRITE setElevation NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::KorvoButtonVariantQml::Value variant READ variant WRITE setVariant NOTIFY inputsChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY inputsChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY inputsChanged)
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY inputsChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY inputsChanged)
    Q_PROPERTY(QString label MEMBER m_label WRITE setLabel NOTIFY inputsChanged)
    Q_PROPERTY(QString semanticLabel MEMBER m_semanticLabel WRITE setSemanticLabel NOTIFY inputsChanged)
    Q_PROPERTY(bool interactive READ interactive NOTIFY inputsChanged)
    Q_PROPERTY(QColor contentColor READ contentColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY inputsChanged)
    Q_PROPERTY(double borderWidth READ borderWidth NOTIFY inputsChanged)
    Q_PROPERTY(QColor fillColor READ fillColor NOTIFY inputsChanged)
    Q_PROPERTY(QList<korvo::ds::FernloBoxShadow> shadows READ shadows NOTIFY inputsChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY inputsChanged)
    Q_PROPERTY(QString accessibleDescription READ accessibleDescription NOTIFY inputsChanged)

public:
    explicit KorvoButtonModel(QObject *parent = nullptr);

    void setColors(const FernloColors &colors);
    void setEffects(const FernloEffects &effects);
    void setElevation(const FernloElevation &elevation);
    [[nodiscard]] KorvoButtonVariantQml::Value variant() const;
    void setVariant(KorvoButtonVariantQml::Value variant);
    [[nodiscard]] bool enabled() const { return m_inputs.enabled; }
    void setEnabled(bool on);
    [[nodiscard]] bool busy() const { return m_inputs.busy; }
    void setBusy(bool on);
    [[nodiscard]] bool hovered() const { return m_inputs.hovered; }
    void setHovered(bool on);
    [[nodiscard]] bool pressed() const { return m_inputs.pressed; }
    void setPressed(bool on);
    [[nodiscard]] bool focused() const { return m_inputs.focused; }
    void setFocused(bool on);
    void setLabel(const QString &label);
    void setSemanticLabel(const QString &label);

    [[nodiscard]] bool interactive() const { return m_inputs.interactive(); }
    [[nodiscard]] KorvoButtonLook look() const;
    [[nodiscard]] QColor contentColor() const { return look().content; }
    [[nodiscard]] QColor borderColor() const { return look().border; }
    [[nodiscard]] double borderWidth() const { return look().borderWidth; }
    [[nodiscard]] QColor fillColor() const { return look().fill.value_or(QColor(Qt::transparent)); }
    [[nodiscard]] QList<FernloBoxShadow> shadows() const { return look().shadows; }
    // The semantic label when given, else the label.
    [[nodiscard]] QString accessibleName() const;
    // "Busy" while busy: Qt Quick 6.4 cannot report the busy state itself.
    [[nodiscard]] QString accessibleDescription() const;

Q_SIGNALS:
    void inputsChanged();

private:
    template<typename T>
    void assign(T &field, const T &value);

    FernloColors m_colors = FernloColors::forAppearance(AppearanceMode::dark);
    FernloEffects m_effects = FernloEffects::forAppearance(AppearanceMode::dark);
    FernloElevation m_elevation;
    KorvoButtonInputs m_inputs;
    QString m_label;
    QString m_semanticLabel;
};

// The width a button with `label` (and an icon or not) takes at `context`:
// the label measured in the theme's label style, plus the padding and icon.
[[nodiscard]] double korvoButtonMeasuredWidth(const QQuickItem *context, const QString &label, bool hasIcon);

// QML access to the measure, for screens that decide whether buttons fit on
// one line: KorvoButtonMetrics.measuredWidth(item, "Save", false).
class KorvoButtonMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit KorvoButtonMetrics(QObject *parent = nullptr);
    [[nodiscard]] Q_INVOKABLE double measuredWidth(QQuickItem *context, const QString &label, bool hasIcon) const;
};

} // namespace korvo::ds
