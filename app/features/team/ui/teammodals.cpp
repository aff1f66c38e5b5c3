/*
 * Opens a team sheet by file name: `file` is appended to the team module's resource folder, so it
 * carries no leading slash.
 */
#include "features/team/ui/teammodals.h"

#include "ui/modal/modalhelpers.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

QCoro::Task<std::optional<QVariant>> showTeamSheet(QPointer<QQuickItem> context, QString file, QVariantMap properties)
{
    return modal::showSheetFile(std::move(context), QUrl(u"qrc:/qt/qml/Korvo/Team/"_s + file), std::move(properties));
}

} // namespace korvo
