#pragma once

// What InstrumentPanel.qml needs of its reading, worked out in C++: the
// frame's chrome spec for the reading and form, the frame's title and stale
// flag, and whether the panel is in alarm (its flash trigger).

#include "design_system/components/instruments/instrumenttileresolver.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

class InstrumentChromeResolver : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Holds a korvo::ds::InstrumentReading; anything else means no reading.
    Q_PROPERTY(QVariant reading READ readingVariant WRITE setReadingVariant NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::InstrumentFormNs::InstrumentForm form READ form WRITE setForm NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloTypography typography READ typography WRITE setTypography NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloEffects effects READ effects WRITE setEffects NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloElevation elevation READ elevation WRITE setElevation NOTIFY inputsChanged)

    Q_PROPERTY(korvo::ds::InstrumentChromeSpec spec READ spec NOTIFY specChanged)
    Q_PROPERTY(QString title READ title NOTIFY readingChanged)
    Q_PROPERTY(bool stale READ stale NOTIFY readingChanged)
    // The reading's family is alarm, mapped or not.
    Q_PROPERTY(bool alarm READ alarm NOTIFY readingChanged)

public:
    explicit InstrumentChromeResolver(QObject *parent = nullptr);

    [[nodiscard]] QVariant readingVariant() const;
    void setReadingVariant(const QVariant &reading);
    void setReading(const std::optional<InstrumentReading> &reading);
    [[nodiscard]] InstrumentForm form() const { return m_form; }
    void setForm(InstrumentForm form);
    [[nodiscard]] FernloColors colors() const { return m_context.colors; }
    void setColors(const FernloColors &colors);
    [[nodiscard]] FernloTypography typography() const { return m_context.type; }
    void setTypography(const FernloTypography &type);
    [[nodiscard]] FernloEffects effects() const { return m_context.effects; }
    void setEffects(const FernloEffects &effects);
    [[nodiscard]] FernloElevation elevation() const { return m_context.elevation; }
    void setElevation(const FernloElevation &elevation);

    // No reading: no title bar, no emphasis, no surface.
    [[nodiscard]] InstrumentChromeSpec spec() const { return m_spec; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool stale() const;
    [[nodiscard]] bool alarm() const;

Q_SIGNALS:
    void inputsChanged();
    void readingChanged();
    void specChanged();

private:
    void resolve();

    std::optional<InstrumentReading> m_reading;
    InstrumentForm m_form = InstrumentForm::comfortable;
    InstrumentPaintContext m_context = InstrumentPaintContext::forAppearance(AppearanceMode::dark);
    InstrumentChromeSpec m_spec;
};

} // namespace korvo::ds
