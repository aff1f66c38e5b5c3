// Precompiled for libraries with views: everything of korvo_pch_core.h plus Qt Gui,
// Qml and Quick.
#pragma once

#include "korvo_pch_core.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
