/*
 * Measures the team screens' pills, rows and tiles with the theme of a given item. Each method
 * reads spacing, type or effect tokens from that item and hands them to the layout rules, which do
 * the arithmetic. Label widths come from laying out the real text, so they follow the theme's
 * font. TeamHubModel uses tracksFitAt directly, while QML goes through the singleton's methods,
 * and both get the same answer.
 */
#include "features/team/ui/teammeasures.h"

#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/theme/fernlo.h"
#include "features/team/data/teammember.h"
#include "features/team/state/teamlayout.h"

namespace korvo::teamui {

using namespace Qt::StringLiterals;

double pillLabelWidth(const QQuickItem *context, const QString &text)
{
    const auto painter = ds::paintedTextPainter(context, ds::flType(context).microStrong.font(), text, 1);
    // The layout has to run before the width is read.
    painter->layout();
    return painter->width();
}

bool tracksFitAt(const QQuickItem *context)
{
    TrackFitInput input;
    input.base = ds::flSpacing(context).unit;
    input.typeScale = ds::flType(context).scale;
    input.plainEmphasis = ds::flEffects(context).plainEmphasis();
    // The labels are the texts the fit test has to allow for; the callback below measures a text
    // in the pill label font.
    input.accountStateLabels = TeamMeasures::accountStateLabels();
    return ManageTeamScreen::tracksFit(input, [context](const QString &text) { return pillLabelWidth(context, text); });
}

TeamMeasures::TeamMeasures(QObject *parent)
    : QObject(parent)
{
}

int TeamMeasures::densityFor(QQuickItem *context, double width) const
{
    return int(ManageTeamScreen::densityFor(ds::flSpacing(context), width));
}

bool TeamMeasures::tracksFit(QQuickItem *context) const { return tracksFitAt(context); }

int TeamMeasures::fittedDensityFor(QQuickItem *context, double width) const
{
    // Repeats the track measurement on each call, so it costs more than densityFor, which looks at
    // the width alone.
    return int(ManageTeamScreen::fittedDensity(ds::flSpacing(context), width, tracksFitAt(context)));
}

double TeamMeasures::pillWidth(QQuickItem *context, const QString &text) const
{
    // pillLabelWidth covers the text only; the unit and the emphasis setting go in separately to
    // get the whole pill's width.
    return ManageTeamScreen::pillWidth(pillLabelWidth(context, text), ds::flSpacing(context).unit,
                           ds::flEffects(context).plainEmphasis());
}

double TeamMeasures::glyphSize(QQuickItem *context) const
{
    return UnreachablePill::glyphSize(ds::flSpacing(context).unit, ds::flType(context).scale);
}

double TeamMeasures::glyphExtent(QQuickItem *context) const
{
    return UnreachablePill::glyphExtent(ds::flSpacing(context).unit, ds::flType(context).scale);
}

bool TeamMeasures::statsInOneRow(QQuickItem *context, double width) const
{
    return TeamStatsStrip::inOneRow(width, ds::flSpacing(context).unit);
}

QString TeamMeasures::breakableEmails(const QString &text) const { return TeamStatTile::breakableEmails(text); }

QStringList TeamMeasures::accountStateLabels()
{
    QStringList labels;
    // Listed by hand: a new account state must be added here, or its label is left out of the fit
    // test.
    for (AccountState state : {AccountState::active, AccountState::notInvited, AccountState::invited,
                               AccountState::inviteExpired, AccountState::resetRequired, AccountState::disabled})
        labels << label(state);
    return labels;
}

} // namespace korvo::teamui
