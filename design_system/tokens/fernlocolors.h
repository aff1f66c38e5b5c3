/*
 * Carries one appearance's colours from C++ to QML as a copyable value. A caller picks a shared
 * set by mode or builds one from a palette, and may blend two sets into a third. Each field is
 * mirrored by a property of the same name, so QML reads the struct without further code. The two
 * optional colours go through getters that yield a colour even when none is set, paired with flags
 * that tell whether one was.
 */
#pragma once

#include "design_system/palette/fernlopalette.h"
#include "design_system/tokens/appearancemode.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

// The colour roles of one appearance as QML reads them, built from the plain
// palette (FernloPalette). The three shipped sets are constants handed out by
// reference, so the same mode always gives the same object.
// `highlight` and `accentTint` may hold no colour; QML reads them as
// transparent and checks hasHighlight / hasAccentTint.
struct FernloColors
{
    // Q_GADGET leaves the access at private, so the public: below must stay or the fields become
    // unreachable. The properties are CONSTANT and have no notify signal, so bindings follow a
    // change of look only when the whole value is replaced.
    Q_GADGET
    QML_VALUE_TYPE(fernloColors)
    Q_PROPERTY(QColor brand MEMBER brand CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor lumo MEMBER lumo CONSTANT)
    Q_PROPERTY(QColor lumoCore MEMBER lumoCore CONSTANT)
    Q_PROPERTY(QColor info MEMBER info CONSTANT)
    Q_PROPERTY(QColor success MEMBER success CONSTANT)
    Q_PROPERTY(QColor successFill MEMBER successFill CONSTANT)
    Q_PROPERTY(QColor warning MEMBER warning CONSTANT)
    Q_PROPERTY(QColor warningText MEMBER warningText CONSTANT)
    Q_PROPERTY(QColor critical MEMBER critical CONSTANT)
    Q_PROPERTY(QColor criticalText MEMBER criticalText CONSTANT)
    Q_PROPERTY(QColor criticalDeep MEMBER criticalDeep CONSTANT)
    Q_PROPERTY(QColor backgroundDeep MEMBER backgroundDeep CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor surfaceNested MEMBER surfaceNested CONSTANT)
    Q_PROPERTY(QColor surfaceRaised MEMBER surfaceRaised CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)
    Q_PROPERTY(QColor borderSubtle MEMBER borderSubtle CONSTANT)
    Q_PROPERTY(QColor highlight READ highlightColor CONSTANT)
    Q_PROPERTY(bool hasHighlight READ hasHighlight CONSTANT)
    Q_PROPERTY(QColor textPrimary MEMBER textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)
    Q_PROPERTY(QColor textMuted MEMBER textMuted CONSTANT)
    Q_PROPERTY(QColor criticalTint MEMBER criticalTint CONSTANT)
    Q_PROPERTY(QColor accentTint READ accentTintColor CONSTANT)
    Q_PROPERTY(bool hasAccentTint READ hasAccentTint CONSTANT)
    Q_PROPERTY(QColor stale MEMBER stale CONSTANT)
    Q_PROPERTY(QColor neutral MEMBER neutral CONSTANT)
    Q_PROPERTY(QColor neutralFill MEMBER neutralFill CONSTANT)
    Q_PROPERTY(QColor neutralFillStrong MEMBER neutralFillStrong CONSTANT)
    Q_PROPERTY(QColor neutralInk MEMBER neutralInk CONSTANT)
    Q_PROPERTY(QColor statusFillStrong MEMBER statusFillStrong CONSTANT)
    Q_PROPERTY(QColor statusFill MEMBER statusFill CONSTANT)
    Q_PROPERTY(QColor onColor MEMBER onColor CONSTANT)
    Q_PROPERTY(QColor onColorDark MEMBER onColorDark CONSTANT)

public:
    // A default-constructed set holds invalid QColors here, so fill every plain field before
    // handing a set to QML. A new role needs a field, a Q_PROPERTY and a line wherever sets are
    // built or blended field by field.
    QColor brand;
    QColor accent;
    QColor lumo;
    QColor lumoCore;
    QColor info;
    QColor success;
    QColor successFill;
    QColor warning;
    QColor warningText;
    QColor critical;
    QColor criticalText;
    QColor criticalDeep;
    QColor backgroundDeep;
    QColor background;
    QColor surface;
    QColor surfaceNested;
    QColor surfaceRaised;
    QColor border;
    QColor borderSubtle;
    // Exposed through READ rather than MEMBER, because QML cannot take a std::optional as a
    // colour; the getter below unwraps it.
    std::optional<QColor> highlight;
    QColor textPrimary;
    QColor textSecondary;
    QColor textMuted;
    QColor criticalTint;
    std::optional<QColor> accentTint;
    QColor stale;
    QColor neutral;
    QColor neutralFill;
    QColor neutralFillStrong;
    QColor neutralInk;
    QColor statusFillStrong;
    QColor statusFill;
    QColor onColor;
    QColor onColorDark;

    // system and dark give the dark set.
    [[nodiscard]] static const FernloColors &forAppearance(AppearanceMode mode);
    [[nodiscard]] static const FernloColors &dark();
    [[nodiscard]] static const FernloColors &light();
    [[nodiscard]] static const FernloColors &highContrast();
    // The palette's values as colours, role by role.
    [[nodiscard]] static FernloColors fromPalette(const FernloPalette &palette);

    // Every field blended channel by channel; a missing colour fades from or
    // to transparent.
    [[nodiscard]] FernloColors lerp(const FernloColors &other, double t) const;

    // Qt::transparent is black with alpha 0. A stored colour with alpha 0 looks the same on
    // screen, so only hasHighlight tells the two cases apart.
    [[nodiscard]] QColor highlightColor() const { return highlight.value_or(QColor(Qt::transparent)); }
    [[nodiscard]] bool hasHighlight() const { return highlight.has_value(); }
    [[nodiscard]] QColor accentTintColor() const { return accentTint.value_or(QColor(Qt::transparent)); }
    [[nodiscard]] bool hasAccentTint() const { return accentTint.has_value(); }

    // Compares member by member: two empty optionals are equal, but an empty one differs from a
    // stored transparent colour even though QML reads both as transparent.
    friend bool operator==(const FernloColors &, const FernloColors &) = default;
};

} // namespace korvo::ds
