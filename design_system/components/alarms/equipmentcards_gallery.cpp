// Gallery pages of the equipment alarm cards and the composite card.
#include "galleryareas.h"
#include "galleryregistry.h"

#include "design_system/components/alarms/equipmentalarmcard.h"
#include "design_system/painters/glowlayer.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloeffects.h"

#include <QMap>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

// One alarm card in a page (the card fills it less a margin): the usual
// texts, with `overrides` (property name to QML value) replacing or adding.
QString eqGalleryCard(const QMap<QString, QString> &overrides = {})
{
    // Values are QML source, not plain text: a string carries its own escaped quotes, while a
    // number, list or enum is written bare. The trend, limit and breach index belong together:
    // 85.6 at index 6 is the first point above 85, so changing one means checking the others.
    QMap<QString, QString> properties{
        {u"equipment"_s, u"\"Boiler 2 — main steam header\""_s},
        {u"valueText"_s, u"\"92.4 °C\""_s},
        {u"limitText"_s, u"\"85 °C\""_s},
        {u"sinceText"_s, u"\"since 3:04 PM\""_s},
        {u"badge"_s, u"\"ALARM\""_s},
        {u"stateLabel"_s, u"\"UNACKNOWLEDGED\""_s},
        {u"art"_s, u"EquipmentType.EquipmentType.boiler"_s},
        {u"trend"_s, u"[78, 79.5, 80, 81.2, 83, 84.1, 85.6, 87, 88.2, 90.1, 91.4, 92.4]"_s},
        {u"limitValue"_s, u"85"_s},
        {u"breachIndex"_s, u"6"_s},
        {u"supporting"_s,
         u"[{label: \"PRESSURE\", valueText: \"11.8 bar\", color: Fernlo.colors.criticalText, inAlarm: true}, "
         u"{label: \"FEED FLOW\", valueText: \"12.4 m³/h\", color: Fernlo.colors.textPrimary, inAlarm: false}, "
         u"{label: \"O₂\", valueText: \"3.1 %\", color: Fernlo.colors.textPrimary, inAlarm: false}]"_s},
        {u"acknowledges"_s, u"true"_s},
        {u"opens"_s, u"true"_s},
    };
    // An override with a default's key replaces it and a new key is added. The map therefore holds
    // a property once, which matters because QML rejects an object that sets the same property
    // twice.
    properties.insert(overrides);
    QString lines;
    // The map runs in key order, so the lines come out alphabetically rather than as listed above.
    // QML bindings don't depend on that order.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        lines += u"        %1: %2\n"_s.arg(it.key(), it.value());
    // The last property line ends with a newline, so the closing brace lands on its own line. The
    // template sets x, y and width itself, so overrides must leave those out.
    return uR"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Rectangle {
    color: Fernlo.colors.background
    EquipmentAlarmCard {
        x: 24; y: 24
        width: parent.width - 48
%1    }
})"_s.arg(lines);
}

QString eqGalleryComposite(const QString &properties)
{
    // The caller's text is placed inside the card as it is, so it must be complete QML property
    // lines. It must not set art, artColor, x, y or width again, as these are already given here.
    return uR"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Rectangle {
    color: Fernlo.colors.background
    CompositeEquipmentCard {
        x: 24; y: 24
        width: parent.width - 48
        art: EquipmentType.EquipmentType.chiller
        artColor: Fernlo.colors.textSecondary
        %1
    }
})"_s.arg(properties);
}

// The chrome of an erupting card at four moments, side by side.
void paintEruptFrames(QPainter &painter, QSizeF size, AppearanceMode appearance)
{
    const FernloColors &colors = FernloColors::forAppearance(appearance);
    const FernloEffects &effects = FernloEffects::forAppearance(appearance);
    const EmphasisSpec &emphasis = effects.criticalEmphasis;
    const double moments[] = {50, 100, 250, 400, 500, 700};
    const double gap = 24;
    // Six boxes need seven gaps, counting both outer edges. A page 1368 wide gives (1368 - 168) /
    // 6 = 200 per box, with boxes starting at 24, 248 and so on, and the last ending at 1344.
    const double w = (size.width() - gap * 7) / 6;
    const double h = size.height() - 2 * gap;
    for (int i = 0; i < 6; ++i) {
        // Progress is the moment over 700 ms, so 50 ms is about 0.07 and 700 ms is 1. The frame's
        // bloom, border ramp and reveal then drive the glow, the border and the text below.
        const auto frame =
            equipmentCardChromeFrame(EquipmentCardChoreography::erupt, moments[i] / 700.0, false);
        const QRectF box(gap + i * (w + gap), gap, w, h);
        // The glow is drawn before the card's fill, so the fill covers its middle and leaves the
        // halo around the box.
        if (emphasis.glow) {
            const GlowSpec glow = emphasis.glow->scaled(effects.intensity * frame.bloom);
            QPainterPath path;
            path.addRoundedRect(box, 16, 16);
            QColor c = glow.color;
            // Capped because an alpha can't exceed 1: an intensity of 1 gives 0.45, while 3 would
            // give 1.35.
            c.setAlphaF(float(std::min(1.0, 0.45 * glow.intensity)));
            // The path is in page coordinates, so the layer has the page's size and is drawn at
            // the origin.
            painter.drawImage(QPointF(0, 0), GlowLayer::render(size, {{path, c, 8, glow.blurRadius * 0.57735 + 0.5}}));
        }
        // The pen is cleared in every round, since the previous frame leaves its text pen set and
        // the fill would get an outline.
        painter.setPen(Qt::NoPen);
        painter.setBrush(equipmentCardBackground(colors.surface, emphasis.fill, EquipmentCardChoreography::erupt, frame,
                                                 false));
        painter.drawRoundedRect(box, 16, 16);
        if (emphasis.border) {
            QColor border = emphasis.border->color;
            // The ramp scales the border's own alpha instead of replacing it: 0.5 at a ramp of 0.5
            // draws at 0.25.
            border.setAlphaF(float(border.alphaF() * frame.borderRamp));
            painter.setPen(QPen(border, emphasis.border->width));
            painter.setBrush(Qt::NoBrush);
            // A stroke is centred on its path, so the path moves in by half the width to keep the
            // stroke inside the box. A 2-pixel border moves in by 1 and its corner radius drops
            // from 16 to 15.
            const double half = emphasis.border->width / 2;
            painter.drawRoundedRect(box.adjusted(half, half, -half, -half), 16 - half, 16 - half);
        }
        if (emphasis.accentBar) {
            QPainterPath card;
            card.addRoundedRect(box, 16, 16);
            QPainterPath bar;
            bar.addRect(QRectF(box.left(), box.top(), emphasis.accentBar->width, box.height()));
            // Intersecting the bar with the card's outline keeps it within the rounded corners.
            painter.fillPath(card.intersected(bar), emphasis.accentBar->color);
        }
        // The content at its reveal opacity.
        painter.setOpacity(frame.reveal);
        // Without a border the pen is still NoPen here, and the text would not be drawn.
        painter.setPen(colors.textPrimary);
        painter.drawText(box.adjusted(16, 16, -16, -16), Qt::AlignLeft | Qt::AlignTop,
                         u"%1 ms\nBoiler 2\n92.4 °C"_s.arg(moments[i]));
        // Opacity belongs to the painter, so it is reset before the next frame's glow and fill.
        painter.setOpacity(1);
    }
}

} // namespace

void registerEquipmentCardGallery()
{
    // These are QML expressions pasted into the page, so the enum values stay unquoted while the
    // acknowledgement line carries its own quotes.
    const QString split = u"AlarmCardLayout.AlarmCardLayout.split"_s;
    const QString acked = u"AlarmLifecycle.AlarmLifecycle.acked"_s;
    const QString ackLine = u"\"Acknowledged by Ana Ruiz · 3:10 PM\""_s;
    registerGalleryElement(u"EquipmentAlarmCard"_s, eqGalleryCard());
    registerGalleryElement(u"EquipmentAlarmCard.acked"_s, eqGalleryCard({{u"lifecycle"_s, acked}, {u"ackLine"_s, ackLine}}));
    // Only the named properties change: limitValue stays 85 and breachIndex stays 6, so the card
    // is shown with a breach index but no trend points.
    registerGalleryElement(u"EquipmentAlarmCard.bare"_s,
                           eqGalleryCard({{u"trend"_s, u"[]"_s}, {u"supporting"_s, u"[]"_s},
                                          {u"limitText"_s, u"\"—\""_s}, {u"acknowledges"_s, u"false"_s}}));
    registerGalleryElement(u"EquipmentAlarmCard.at"_s,
                           eqGalleryCard({{u"direction"_s, u"BreachDirection.BreachDirection.at"_s},
                                          {u"supporting"_s, u"[]"_s}, {u"badge"_s, u"\"BREACH\""_s},
                                          {u"stateLabel"_s, u"\"NO ALERT RULE\""_s}}));
    registerGalleryElement(u"EquipmentAlarmCard.board"_s,
                           eqGalleryCard({{u"cardScale"_s, u"AlarmCardScale.AlarmCardScale.board"_s},
                                          {u"badge"_s, u"\"CRITICAL\""_s}}));
    // metric, onsetText and opensPanel have no default in eqGalleryCard() and are added; `opens`
    // stays true from the defaults.
    registerGalleryElement(u"EquipmentAlarmCard.split"_s,
                           eqGalleryCard({{u"layout"_s, split}, {u"metric"_s, u"\"Outlet temperature\""_s},
                                          {u"onsetText"_s, u"\"Onset 3:04 PM\""_s}, {u"opensPanel"_s, u"true"_s}}));
    registerGalleryElement(u"EquipmentAlarmCard.splitAcked"_s,
                           eqGalleryCard({{u"layout"_s, split}, {u"metric"_s, u"\"Outlet temperature\""_s},
                                          {u"onsetText"_s, u"\"Onset 3:04 PM\""_s}, {u"opensPanel"_s, u"true"_s},
                                          {u"supporting"_s, u"[]"_s}, {u"lifecycle"_s, acked}, {u"ackLine"_s, ackLine}}));
    // A trend of one point, again with the default breach index of 6.
    registerGalleryElement(u"EquipmentAlarmCard.splitBare"_s,
                           eqGalleryCard({{u"layout"_s, split}, {u"trend"_s, u"[92.4]"_s}, {u"supporting"_s, u"[]"_s},
                                          {u"acknowledges"_s, u"false"_s}, {u"sinceText"_s, u"\"—\""_s}}));
    // This page is given a paint function instead of QML, so its moments are fixed and need no
    // running animation.
    registerGalleryElement(u"EquipmentAlarmCard.erupting"_s, paintEruptFrames);

    // The object literals stand in parentheses because a bare brace after a QML property name
    // would be read as a block of code. The readings mix a plain value, a critical and a warning
    // status, and one without data or colour.
    registerGalleryElement(u"CompositeEquipmentCard"_s, eqGalleryComposite(uR"(
        title: "Chiller 1"
        headline: ({label: "SUPPLY TEMP", valueText: "6.8 °C", color: Fernlo.colors.textPrimary, hasData: true})
        readings: [({label: "RETURN", valueText: "12.1 °C", color: Fernlo.colors.textPrimary, hasData: true}),
                   ({label: "COMPRESSOR", valueText: "TRIP", color: Fernlo.colors.critical, isStatus: true, hasData: true}),
                   ({label: "MODE", valueText: "Standby", color: Fernlo.colors.warning, isStatus: true, hasData: true}),
                   ({label: "POWER", valueText: "—", hasData: false})]
        rollupColor: Fernlo.colors.critical
        rollupSeverity: SafetySeverity.SafetySeverity.critical
        rollupLabel: "ALARM")"_s));
    // No readings, severity or rollup label are given, so the card's own defaults apply to them.
    registerGalleryElement(u"CompositeEquipmentCard.healthy"_s, eqGalleryComposite(uR"(
        title: "Chiller 2 with a long name that does not fit on one line"
        headline: ({label: "STATE", valueText: "Running", color: Fernlo.colors.success, isStatus: true, hasData: true})
        rollupColor: Fernlo.colors.success)"_s));
    // The headline has no data while a reading still has some, so the two can be compared on one
    // card.
    registerGalleryElement(u"CompositeEquipmentCard.noData"_s, eqGalleryComposite(uR"(
        title: "Chiller 3"
        headline: ({label: "SUPPLY TEMP", valueText: "—", hasData: false})
        readings: [({label: "RETURN", valueText: "11.9 °C", color: Fernlo.colors.warningText, hasData: true})]
        rollupColor: Fernlo.colors.warning
        rollupSeverity: SafetySeverity.SafetySeverity.warning
        rollupLabel: "WARNING")"_s));
}

} // namespace korvo::ds
