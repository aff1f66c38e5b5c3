// Gallery pages of the equipment alarm cards and the composite card.
#include "galleryareas.h"
#include "galleryregistry.h"

#include "design_system/components/alarms/equipmentalarmcard.h"
#include "design_system/painters/glowlayer.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloeffects.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

// One alarm card in a page of `width` (the card fills it less a margin).
QString eqGalleryCard(const QString &properties)
{
    return uR"(
import QtQuick
import Korvo.DesignSystem
Rectangle {
    color: Fernlo.colors.background
    EquipmentAlarmCard {
        x: 24; y: 24
        width: parent.width - 48
        equipment: "Boiler 2 — main steam header"
        valueText: "92.4 °C"
        limitText: "85 °C"
        sinceText: "since 3:04 PM"
        badge: "ALARM"
        stateLabel: "UNACKNOWLEDGED"
        art: EquipmentType.EquipmentType.boiler
        trend: [78, 79.5, 80, 81.2, 83, 84.1, 85.6, 87, 88.2, 90.1, 91.4, 92.4]
        limitValue: 85
        breachIndex: 6
        supporting: [{label: "PRESSURE", valueText: "11.8 bar", color: Fernlo.colors.criticalText, inAlarm: true},
                     {label: "FEED FLOW", valueText: "12.4 m³/h", color: Fernlo.colors.textPrimary, inAlarm: false},
                     {label: "O₂", valueText: "3.1 %", color: Fernlo.colors.textPrimary, inAlarm: false}]
        acknowledges: true
        opens: true
        %1
    }
})"_s.arg(properties);
}

QString eqGalleryComposite(const QString &properties)
{
    return uR"(
import QtQuick
import Korvo.DesignSystem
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
    const double w = (size.width() - gap * 7) / 6;
    const double h = size.height() - 2 * gap;
    for (int i = 0; i < 6; ++i) {
        const auto frame =
            equipmentCardChromeFrame(EquipmentCardChoreography::erupt, moments[i] / 700.0, false);
        const QRectF box(gap + i * (w + gap), gap, w, h);
        if (emphasis.glow) {
            const GlowSpec glow = emphasis.glow->scaled(effects.intensity * frame.bloom);
            QPainterPath path;
            path.addRoundedRect(box, 16, 16);
            QColor c = glow.color;
            c.setAlphaF(float(std::min(1.0, 0.45 * glow.intensity)));
            painter.drawImage(QPointF(0, 0), GlowLayer::render(size, {{path, c, 2, glow.blurRadius * 0.57735 + 0.5}}));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(equipmentCardBackground(colors.surface, emphasis.fill, EquipmentCardChoreography::erupt, frame,
                                                 false));
        painter.drawRoundedRect(box, 16, 16);
        if (emphasis.border) {
            QColor border = emphasis.border->color;
            border.setAlphaF(float(border.alphaF() * frame.borderRamp));
            painter.setPen(QPen(border, emphasis.border->width));
            painter.setBrush(Qt::NoBrush);
            const double half = emphasis.border->width / 2;
            painter.drawRoundedRect(box.adjusted(half, half, -half, -half), 16 - half, 16 - half);
        }
        // The content at its reveal opacity.
        painter.setOpacity(frame.reveal);
        painter.setPen(colors.textPrimary);
        painter.drawText(box.adjusted(16, 16, -16, -16), Qt::AlignLeft | Qt::AlignTop,
                         u"%1 ms\nBoiler 2\n92.4 °C"_s.arg(moments[i]));
        painter.setOpacity(1);
    }
}

} // namespace

void registerEquipmentCardGallery()
{
    registerGalleryElement(u"EquipmentAlarmCard"_s, eqGalleryCard(QString()));
    registerGalleryElement(u"EquipmentAlarmCard.acked"_s,
                           eqGalleryCard(u"lifecycle: AlarmLifecycle.AlarmLifecycle.acked; "
                                         u"ackLine: \"Acknowledged by Ana Ruiz · 3:10 PM\""_s));
    registerGalleryElement(u"EquipmentAlarmCard.bare"_s,
                           eqGalleryCard(u"trend: []; supporting: []; limitText: \"—\"; acknowledges: false"_s));
    registerGalleryElement(u"EquipmentAlarmCard.at"_s,
                           eqGalleryCard(u"direction: BreachDirection.BreachDirection.at; supporting: []; "
                                         u"badge: \"BREACH\"; stateLabel: \"NO ALERT RULE\""_s));
    registerGalleryElement(u"EquipmentAlarmCard.board"_s,
                           eqGalleryCard(u"cardScale: AlarmCardScale.AlarmCardScale.board; badge: \"CRITICAL\""_s));
    registerGalleryElement(u"EquipmentAlarmCard.split"_s,
                           eqGalleryCard(u"layout: AlarmCardLayout.AlarmCardLayout.split; metric: \"Outlet temperature\"; "
                                         u"onsetText: \"Onset 3:04 PM\"; opensPanel: true"_s));
    registerGalleryElement(u"EquipmentAlarmCard.splitAcked"_s,
                           eqGalleryCard(u"layout: AlarmCardLayout.AlarmCardLayout.split; metric: \"Outlet temperature\"; "
                                         u"onsetText: \"Onset 3:04 PM\"; opensPanel: true; supporting: []; "
                                         u"lifecycle: AlarmLifecycle.AlarmLifecycle.acked; "
                                         u"ackLine: \"Acknowledged by Ana Ruiz · 3:10 PM\""_s));
    registerGalleryElement(u"EquipmentAlarmCard.splitBare"_s,
                           eqGalleryCard(u"layout: AlarmCardLayout.AlarmCardLayout.split; trend: [92.4]; "
                                         u"supporting: []; acknowledges: false; sinceText: \"—\""_s));
    registerGalleryElement(u"EquipmentAlarmCard.erupting"_s, paintEruptFrames);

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
    registerGalleryElement(u"CompositeEquipmentCard.healthy"_s, eqGalleryComposite(uR"(
        title: "Chiller 2 with a long name that does not fit on one line"
        headline: ({label: "STATE", valueText: "Running", color: Fernlo.colors.success, isStatus: true, hasData: true})
        rollupColor: Fernlo.colors.success)"_s));
    registerGalleryElement(u"CompositeEquipmentCard.noData"_s, eqGalleryComposite(uR"(
        title: "Chiller 3"
        headline: ({label: "SUPPLY TEMP", valueText: "—", hasData: false})
        readings: [({label: "RETURN", valueText: "11.9 °C", color: Fernlo.colors.warningText, hasData: true})]
        rollupColor: Fernlo.colors.warning
        rollupSeverity: SafetySeverity.SafetySeverity.warning
        rollupLabel: "WARNING")"_s));
}

} // namespace korvo::ds
