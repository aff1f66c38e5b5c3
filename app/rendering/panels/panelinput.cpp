/*
 * Holds the build of one panel and exposes parts of it to QML, reading them from the build on each
 * call.
 */
#include "rendering/panels/panelinput.h"

namespace korvo {

PanelInput::PanelInput(QObject *parent) : QObject(parent) {}

PanelInput::PanelInput(PanelBuild build, QObject *parent) : QObject(parent), m_build(std::move(build)) {}

void PanelInput::setBuild(PanelBuild build)
{
    // Stored before the signal, so that listeners read the new build.
    m_build = std::move(build);
    emit changed();
}

QString PanelInput::title() const { return m_build.panel.title; }

QString PanelInput::type() const { return m_build.panel.type; }

int PanelInput::panelId() const { return m_build.panel.id; }

QDateTime PanelInput::staleTimestamp() const { return m_build.staleTimestamp.value_or(QDateTime()); }

} // namespace korvo
