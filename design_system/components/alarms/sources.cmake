# alarms/: the alarm components — where a breach stands against its limit and
# its words, the breach sparkline, breach and compact alarm rows, alert cards
# with their bodies, and the equipment alarm cards.
list(APPEND DS_SOURCES
  components/alarms/breachdirection.h components/alarms/breachdirection.cpp
  components/alarms/breachsparklinepainter.h components/alarms/breachsparklinepainter.cpp
  components/alarms/breachsparklineitem.h components/alarms/breachsparklineitem.cpp
  components/alarms/alarmtexts.h components/alarms/alarmwords.h
  components/alarms/dashededgebar.h components/alarms/dashededgebar.cpp
  components/alarms/breachrowitem.h components/alarms/breachrowitem.cpp
  components/alarms/alarmrowcompact.h components/alarms/alarmrowcompact.cpp
  components/alarms/equipmentalarmcard.h components/alarms/equipmentalarmcard.cpp
  components/alarms/equipmentalarmcarditem.h components/alarms/equipmentalarmcarditem.cpp
  components/alarms/compositeequipmentcard.h components/alarms/compositeequipmentcard.cpp
  components/alarms/equipmentcardpaint.h components/alarms/equipmentcardpaint.cpp
)
list(APPEND DS_QML_FILES components/alarms/BreachSparkline.qml components/alarms/NoRuleChip.qml
  components/alarms/BreachRow.qml components/alarms/AlarmAckButton.qml components/alarms/AlarmRowCompact.qml
  components/alarms/AlarmRowCascadeBody.qml components/alarms/AlarmRowLedgerBody.qml)
list(APPEND DS_QML_FILES
  components/alarms/EquipmentAlarmCard.qml
  components/alarms/EquipmentCardArt.qml
  components/alarms/EquipmentCardChip.qml
  components/alarms/EquipmentCardValuePill.qml
  components/alarms/EquipmentCardMetrics.qml
  components/alarms/EquipmentCardLifecycle.qml
  components/alarms/EquipmentCardStackedBody.qml
  components/alarms/EquipmentCardSplitHeader.qml
  components/alarms/EquipmentCardSplitBody.qml
  components/alarms/CompositeEquipmentCard.qml
)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/components/alarms)
list(APPEND DS_GALLERY_SOURCES components/alarms/alarmrows_gallery.cpp components/alarms/alertcards_gallery.cpp
  components/alarms/equipmentcards_gallery.cpp)
list(APPEND DS_SOURCES
  components/alarms/alertcardenums.h components/alarms/alertcardenums.cpp
  components/alarms/alertcardlook.h components/alarms/alertcardlook.cpp
  components/alarms/alertcarditem.h components/alarms/alertcarditem.cpp
  components/alarms/alertactionsslot.h components/alarms/alertactionsslot.cpp
  components/alarms/alertbigvalue.h components/alarms/alertbigvalue.cpp
)
list(APPEND DS_QML_FILES
  components/alarms/AlertCard.qml components/alarms/AlertCardRowBody.qml components/alarms/AlertCardFocusBody.qml
  components/alarms/AlertRowTexts.qml components/alarms/AlertBreachLine.qml components/alarms/AlertRowActions.qml
  components/alarms/AlertTextButton.qml components/alarms/AlertShelvedChip.qml
  components/alarms/AlertFocusMain.qml components/alarms/AlertFocusEvidence.qml
  components/alarms/AlertFocusActions.qml components/alarms/AlertFocusAckButton.qml
)
