/*
 * Builds the sign-in service out of the given config, the user pool ids from the build settings
 * and a new DesktopIdpAuthenticator.
 */
#include "features/auth/data/authservice.h"

#include "core/config/buildsettings.h"

namespace korvo {

std::shared_ptr<AuthService> makeCognitoAuthService(std::shared_ptr<const AppConfig> config)
{
    return std::make_shared<CognitoAuthService>(
        std::move(config), CognitoUserPool{QString::fromUtf8(build::userPoolId), QString::fromUtf8(build::userPoolClientId)},
        std::make_shared<DesktopIdpAuthenticator>());
}

} // namespace korvo
