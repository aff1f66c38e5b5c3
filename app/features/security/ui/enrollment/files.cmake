# The two-step verification set-up, the phone verification sheet and the
# passkey offer after a password sign-in; part of the Korvo.Security module.
# Paths are relative to app/features/security/ui.
set(KORVO_SECURITY_ENROLLMENT_SOURCES
  enrollment/enrollmenttexts.h enrollment/enrollmenttexts.cpp
  enrollment/enrollmentflowmodel.h enrollment/enrollmentflowmodel.cpp
  enrollment/phoneverifysheetmodel.h enrollment/phoneverifysheetmodel.cpp
  enrollment/showenrollmentflow.h enrollment/showphoneverifysheet.h enrollment/enrollmentmodals.cpp
  enrollment/maybeofferpasskeysignin.h enrollment/maybeofferpasskeysignin.cpp
)
set(KORVO_SECURITY_ENROLLMENT_QML
  enrollment/EnrollmentFlow.qml
  enrollment/PhoneVerifySheet.qml
  enrollment/EnrollmentParagraph.qml
  enrollment/EnrollmentNameField.qml
)
# What these files use beyond the module's own links (the device description);
# deferred until the directory has made the target.
cmake_language(DEFER CALL target_link_libraries korvo_security_ui PUBLIC korvo_device)
