# Build settings: fixed when the app module is linked, never read from the
# environment. One tree builds two settings libraries: the default one from
# the cache variables below (production placeholders) and the dev backend's
# on loopback. bin/ holds the default program, bin-dev/ the dev one.
set(KORVO_API_BASE_URL        "https://api.fernlo.example" CACHE STRING "Base address of the backend")
set(KORVO_PRIVACY_URL         "https://fernlo.example/privacy-policy"   CACHE STRING "Privacy page")
set(KORVO_TERMS_URL           "https://fernlo.example/terms-of-service" CACHE STRING "Terms page")
set(KORVO_SUPPORT_URL         "https://fernlo.example/support"          CACHE STRING "Support page")
set(KORVO_SUPPORT_EMAIL       "support@fernlo.example"                  CACHE STRING "Support e-mail address (site access requests)")
set(KORVO_SITES_DOMAIN        "sites.fernlo.example" CACHE STRING "Parent domain of the sites' dashboard services")
set(KORVO_ERROR_TRACKING_DSN  "https://publickey@errors.fernlo.example/1" CACHE STRING "Error-tracking endpoint (DSN form: scheme://key@host[:port]/project)")
set(KORVO_UPDATE_HOST         "https://updates.fernlo.example" CACHE STRING "Update host")
# Downloaded installers must carry a detached signature made with this
# publisher's key; its certificate's organisation (O=, else CN=) must be the
# name exactly, ignoring case. An absolute path to a file the package installs
# read-only for users.
set(KORVO_PUBLISHER_NAME      "Korvo Ltd" CACHE STRING "Publisher that signs the installers")
set(KORVO_PUBLISHER_CERT_FILE "/usr/share/korvo/publisher.pem" CACHE STRING "The publisher's certificate (PEM), absolute path")
set(KORVO_USER_POOL_ID        "eu-west-1_placeholder" CACHE STRING "Identity provider user pool")
set(KORVO_USER_POOL_CLIENT_ID "placeholderclient"     CACHE STRING "Identity provider app client")
# The pool's JSON API and token issuer, derived from the pool's region.
string(REGEX REPLACE "_.*$" "" _korvo_pool_region "${KORVO_USER_POOL_ID}")
set(KORVO_USER_POOL_ENDPOINT  "https://cognito-idp.${_korvo_pool_region}.amazonaws.com/" CACHE STRING "The user pool's JSON API")
set(KORVO_USER_POOL_ISSUER    "${KORVO_USER_POOL_ENDPOINT}${KORVO_USER_POOL_ID}" CACHE STRING "The user pool's token issuer (base of its OpenID discovery document)")
set(KORVO_WNS_REMOTE_ID       "00000000-0000-0000-0000-000000000000" CACHE STRING "Push remote identifier")
set(KORVO_SITE_OVERRIDES "" CACHE STRING "Per-site dashboard-service overrides: slug=https://address;...")
set(KORVO_BUILD_NUMBER "" CACHE STRING "Build number shown after the version, e.g. CI's run number (empty: the version alone)")
set(KORVO_DATA_PING_INTERVAL_MS "30000" CACHE STRING "How often the backend sends a frame on the data socket (ms); two intervals of silence count as a drop")

# The maker's domains: web app, backend and sites live under the first; the
# short links that open alerts under the second.
set(KORVO_MAKER_DOMAIN      "fernlo.example" CACHE STRING "Domain under which the web app, the backend and every site have their host")
set(KORVO_SHORT_LINK_DOMAIN "fnlo.example"   CACHE STRING "Domain of the short links, which open the alerts")
set(KORVO_WEB_DOMAIN        "${KORVO_MAKER_DOMAIN}" CACHE STRING "The maker's web domain: the only hosts a beta-access denial may send the user to")
set(KORVO_WEB_APP_URL       "https://app.${KORVO_WEB_DOMAIN}" CACHE STRING "The production web app")

set(KORVO_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(KORVO_DATA_DIR ${KORVO_BIN_DIR}/data)
set(KORVO_DEV_BIN_DIR ${CMAKE_BINARY_DIR}/bin-dev)
set(KORVO_DEV_DATA_DIR ${KORVO_DEV_BIN_DIR}/data)

# korvo_build_settings(<library> DEFAULT|DEV): a static library with the
# settings' values; only programs and the app module link one.
function(korvo_build_settings lib kind)
  set(KORVO_SETTINGS_NAME ${kind})
  if(kind STREQUAL "DEV")
    set(S_API "https://localhost:8443")
    set(S_SITES "sites.localhost")
    set(S_TRACKER "http://devkey@127.0.0.1:8444/1")
    set(S_UPDATE "https://localhost:8443/updates")
    # scripts/devcerts.sh makes the dev publisher in the per-user dev folder;
    # a relative path is read below the XDG data home (dev builds only).
    set(S_PUBLISHER "Korvo Dev Publisher")
    set(S_PUBLISHER_CERT "korvo-dev/publisher.pem")
    set(S_POOL "local_devpool")
    set(S_CLIENT "devclient")
    set(S_POOL_ENDPOINT "https://localhost:8445/")
    set(S_POOL_ISSUER "https://localhost:8445/local_devpool")
    # The dev backend's push interval (devserver/src/liveroutes.h).
    set(S_DATA_PING "5000")
    set(S_DEV true)
  else()
    set(S_API "${KORVO_API_BASE_URL}")
    set(S_SITES "${KORVO_SITES_DOMAIN}")
    set(S_TRACKER "${KORVO_ERROR_TRACKING_DSN}")
    set(S_UPDATE "${KORVO_UPDATE_HOST}")
    set(S_PUBLISHER "${KORVO_PUBLISHER_NAME}")
    set(S_PUBLISHER_CERT "${KORVO_PUBLISHER_CERT_FILE}")
    if(NOT IS_ABSOLUTE "${S_PUBLISHER_CERT}")
      message(FATAL_ERROR "KORVO_PUBLISHER_CERT_FILE must be an absolute path, not '${S_PUBLISHER_CERT}'")
    endif()
    set(S_POOL "${KORVO_USER_POOL_ID}")
    set(S_CLIENT "${KORVO_USER_POOL_CLIENT_ID}")
    set(S_POOL_ENDPOINT "${KORVO_USER_POOL_ENDPOINT}")
    set(S_POOL_ISSUER "${KORVO_USER_POOL_ISSUER}")
    set(S_DATA_PING "${KORVO_DATA_PING_INTERVAL_MS}")
    set(S_DEV false)
  endif()
  if(NOT S_DATA_PING MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "KORVO_DATA_PING_INTERVAL_MS must be a positive number of milliseconds, not '${S_DATA_PING}'")
  endif()
  set(S_PRIVACY "${KORVO_PRIVACY_URL}")
  set(S_TERMS "${KORVO_TERMS_URL}")
  set(S_SUPPORT "${KORVO_SUPPORT_URL}")
  set(S_SUPPORT_EMAIL "${KORVO_SUPPORT_EMAIL}")
  set(S_WNS "${KORVO_WNS_REMOTE_ID}")
  set(S_OVERRIDES "${KORVO_SITE_OVERRIDES}")
  if(kind STREQUAL "DEV")
    # The demo sites' dashboard services (and their live endpoints) live on
    # the dev backend.
    set(S_OVERRIDES "north-basin=https://localhost:8443/grafana/north-basin;south-works=https://localhost:8443/grafana/south-works")
  endif()
  set(S_MAKER "${KORVO_MAKER_DOMAIN}")
  set(S_SHORT "${KORVO_SHORT_LINK_DOMAIN}")
  string(TOLOWER ${kind} dir)
  set(out ${CMAKE_BINARY_DIR}/settings/${dir}/buildsettings.cpp)
  configure_file(${CMAKE_SOURCE_DIR}/app/core/config/buildsettings.cpp.in ${out} @ONLY)
  add_library(${lib} STATIC ${out})
  target_include_directories(${lib} PRIVATE ${CMAKE_SOURCE_DIR}/app)
  set_target_properties(${lib} PROPERTIES AUTOMOC OFF)
endfunction()
