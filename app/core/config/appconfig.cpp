/*
 * Turns the character arrays of the linked settings library into the values of the production
 * configuration; each text getter decodes its array as UTF-8 into a new QString on every call.
 */
#include "core/config/appconfig.h"

#include "core/config/buildsettings.h"

namespace korvo {

QString ProdConfig::apiBaseUrl() const { return QString::fromUtf8(build::apiBaseUrl); }
QString ProdConfig::privacyUrl() const { return QString::fromUtf8(build::privacyUrl); }
QString ProdConfig::termsUrl() const { return QString::fromUtf8(build::termsUrl); }
QString ProdConfig::supportUrl() const { return QString::fromUtf8(build::supportUrl); }
QString ProdConfig::supportEmail() const { return QString::fromUtf8(build::supportEmail); }
qint64 ProdConfig::dataPingIntervalMs() const { return build::dataPingIntervalMs; }

} // namespace korvo
