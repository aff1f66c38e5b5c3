include(GoogleTest)

# Every test links the same Qt modules, so one precompiled header fits all.
set(KORVO_TEST_QT_LIBS Qt6::Test Qt6::Widgets Qt6::Quick Qt6::Network QCoro6::Core QCoro6::Network)
# The tests' own code is optimised less than the libraries they exercise:
# at -O2 its expanded assertions and lambdas cost twice the compile time.
set(KORVO_TEST_CXX_OPTIONS $<$<CONFIG:RelWithDebInfo,Release>:-O1>)

# korvo_add_gtest(NAME <name> SOURCES ... LIBS ... [GUI] [SESSION_BUS])
#   One test executable per source area; ctest finds its cases itself.
#   GUI:         a QApplication under the offscreen platform
#   SESSION_BUS: every case runs inside a private D-Bus session with an
#                unlocked throwaway keyring (testing/with-keyring.sh)
function(korvo_add_gtest)
  cmake_parse_arguments(T "GUI;SESSION_BUS" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} korvo_testmain_gui)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} korvo_testmain)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${KORVO_TEST_QT_LIBS} GTest::gtest GTest::gmock korvo_build_settings)
  target_compile_options(${T_NAME} PRIVATE ${KORVO_TEST_CXX_OPTIONS})
  korvo_use_pch(${T_NAME} TEST)
  set(env "KORVO_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(T_SESSION_BUS)
    # Discovery and every case run through the wrapper.
    set_target_properties(${T_NAME} PROPERTIES
      CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/testing/with-keyring.sh)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
