/*
 * Defines the plain value types that carry control-level colours and measures from the theme to
 * QML and C++. buildTheme() fills them from the token sets, FernloThemeData::lerp() blends them,
 * and the Fernlo singleton hands out copies as properties. They hold no link back to the theme, so
 * a copy keeps its values after the theme changes.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// The theme-wide colour roles that controls derive their look from.
struct FernloColorScheme
{
    // Q_GADGET leaves the access level at private, so the public label before the members is
    // required. The properties are CONSTANT because a gadget has no signals; QML sees new values
    // when the property that holds the gadget notifies.
    Q_GADGET
    QML_VALUE_TYPE(fernloColorScheme)
    Q_PROPERTY(bool dark MEMBER dark CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)

public:
    bool dark = false; // the brightness: dark only for the dark mode
    QColor primary;
    QColor secondary;
    QColor error;
    // buildTheme() gives this and the next two roles the same colour, the palette's onColor.
    QColor onPrimary;
    QColor onSecondary;
    QColor onError;
    QColor surface;
    QColor onSurface;

    [[nodiscard]] FernloColorScheme lerp(const FernloColorScheme &other, double t) const;

    friend bool operator==(const FernloColorScheme &, const FernloColorScheme &) = default;
};

// Dialogs: raised surface, all corners rounded, a subtle border.
struct FernloDialogStyle
{
    Q_GADGET
    QML_VALUE_TYPE(fernloDialogStyle)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(double elevation MEMBER elevation CONSTANT)
    Q_PROPERTY(double radius MEMBER radius CONSTANT)
    Q_PROPERTY(QColor borderColor MEMBER borderColor CONSTANT)
    Q_PROPERTY(double borderWidth MEMBER borderWidth CONSTANT)

public:
    // The struct is initialised by position in buildTheme() and lerp(), so reordering members
    // means changing both.
    QColor background;
    double elevation = 0;
    double radius = 0;
    QColor borderColor;
    double borderWidth = 0;

    [[nodiscard]] FernloDialogStyle lerp(const FernloDialogStyle &other, double t) const;

    friend bool operator==(const FernloDialogStyle &, const FernloDialogStyle &) = default;
};

// Bottom sheets: raised surface, rounded top corners, square bottom, no border.
struct FernloBottomSheetStyle
{
    Q_GADGET
    QML_VALUE_TYPE(fernloBottomSheetStyle)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(double elevation MEMBER elevation CONSTANT)
    Q_PROPERTY(double topRadius MEMBER topRadius CONSTANT)

public:
    QColor background;
    // buildTheme() sets this to 0 in every mode, unlike the dialog's, which comes from the
    // elevation tokens.
    double elevation = 0;
    double topRadius = 0;

    [[nodiscard]] FernloBottomSheetStyle lerp(const FernloBottomSheetStyle &other, double t) const;

    friend bool operator==(const FernloBottomSheetStyle &, const FernloBottomSheetStyle &) = default;
};

} // namespace korvo::ds
