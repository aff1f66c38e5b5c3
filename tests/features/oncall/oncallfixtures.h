/*
 * Supplies two JSON texts, a board and a summary, and a parser that turns either into the object a
 * test feeds to the code under test or edits first. Board tests rely on the ids that tie its parts
 * together: policy p1 targets schedule sch-day, which in turn targets rotation rot-w, and u-ana
 * appears among the people, shifts and participants. Well-formed entries sit beside incomplete or
 * mistyped ones, so changing one value can alter what several tests expect.
 */
#pragma once
// A realistic on-call board and summary of the site "nb", and small helpers
// to change them per test.

#include <QJsonDocument>
#include <QJsonObject>

namespace korvo::test {

// The times agree with each other: asOf 1717315200 is 2024-06-02T08:00:00Z, the window's start,
// and 14 days later is its end. Ana's shift begins the day before the window; Ben's last one
// starts at 05:00:00.500Z once its +02:00 offset is applied and ends on 17 June, after the window
// closes. Some values have the wrong type or are unusable, such as "reachable": "true" as text, a
// shift ending at "not a time" and steps given as "none". The first step carries stepNumber 9, so
// its number and its place in the list disagree.
inline constexpr char kOnCallBoardJson[] = R"({
  "clientId": "nb", "unknown": false, "asOf": 1717315200, "days": 14,
  "windowStart": "2024-06-02T08:00:00Z", "windowEnd": "2024-06-16T08:00:00Z",
  "siteReachable": true,
  "coverage": {
    "notPaged": ["u-demo", "", 7],
    "verdicts": [
      {"code": "step_reaches_nobody", "severity": "error",
       "subjects": [{"kind": "policy", "label": "Plant", "id": "p1"}, {"kind": "step", "label": "Step 2"}],
       "fix": {"intent": "escalation.addTarget", "target": "s2"}},
      {"code": "method_pending_never_verified", "severity": " warning ", "subjects": [{"kind": "person"}]},
      {"code": "fortnight_gap"},
      {"severity": "warning"}
    ]
  },
  "people": [
    {"goalertUserId": "u-ana", "label": "Ana Ortiz", "email": "ana@nb.example", "reachable": true, "onCall": true,
     "channels": ["sms", "voice", "push"], "pushState": "receiving"},
    {"goalertUserId": "u-ben", "label": "  ", "email": "  ", "reachable": false, "onCall": false,
     "channels": [], "pushState": "sleeping"},
    {"goalertUserId": "u-demo", "label": "Demo", "reachable": true, "onCall": false, "demoAccount": true},
    {"goalertUserId": "u-bad", "reachable": "true", "onCall": false},
    {"goalertUserId": "", "reachable": true, "onCall": true},
    "not a person"
  ],
  "schedules": [
    {"id": "sch-day", "name": "Day shift", "timeZone": "Europe/Berlin", "fingerprint": "fp+sch/1=",
     "temporaryBlockCount": 1,
     "targets": [
       {"kind": "user", "id": "u-ana", "label": "Ana Ortiz",
        "rules": [{"weekdays": ["mon", "tue", "wed"], "start": "09:00", "end": "17:00"},
                  {"weekdays": ["sat"], "allDay": true}]},
       {"kind": "rotation", "id": "rot-w", "label": "Weekly pager", "rules": [{}]},
       {"kind": "user", "id": "u-ben", "rules": []},
       {"kind": "user", "label": "no id"}
     ],
     "shifts": [
       {"goalertUserId": "u-ana", "label": "Ana Ortiz", "start": "2024-06-01T07:00:00Z",
        "end": "2024-06-02T15:00:00Z", "startsBeforeWindow": true},
       {"goalertUserId": "u-ben", "start": "2024-06-15T07:00:00Z", "end": "not a time"},
       {"goalertUserId": "u-ben", "start": "2024-06-15T07:00:00.500+02:00", "end": "2024-06-17T07:00:00Z",
        "truncated": true}
     ],
     "deletable": {"ok": false, "blockedBy": [{"kind": "policy", "id": "p1", "name": "Plant", "detail": "step 1"},
                                             {"kind": "service"}]}},
    {"name": "no id"}
  ],
  "rotations": [
    {"id": "rot-w", "name": "Weekly pager", "timeZone": "Europe/Berlin", "cadence": "weekly", "shiftLength": 2.9,
     "fingerprint": "fp-rot-1",
     "participants": [{"goalertUserId": "u-ana", "label": "Ana Ortiz", "position": 0},
                      {"goalertUserId": "u-ben", "position": 1},
                      {"goalertUserId": "u-x", "position": "2"}],
     "activeParticipant": {"goalertUserId": "u-ana", "position": 0},
     "nextHandoffTimes": ["", "not a time", "2025-03-01T08:00:00Z", 5],
     "deletable": {"blockedBy": []}},
    {"id": "rot-f", "cadence": "fortnightly", "activeParticipant": {"position": 1}}
  ],
  "chain": {"policies": [
    {"id": "p1", "name": "Plant", "repeat": 2, "live": true, "fingerprint": "fp-p1",
     "steps": [
       {"id": "s1", "stepNumber": 9, "delayMinutes": 0,
        "targets": [{"kind": "schedule", "id": "sch-day", "label": "Day shift", "opaque": false},
                    {"kind": "user", "id": "u-x", "label": ""}],
        "reaches": ["Ana Ortiz", " "]},
       {"id": "s2", "delayMinutes": 15, "targets": [], "reachesNobody": true, "pagesNobody": true},
       {"id": "", "delayMinutes": 30}
     ],
     "deletable": {"ok": true}},
    {"id": "p2", "fixture": true, "steps": "none"}
  ]}
})";

inline constexpr char kOnCallSummaryJson[] = R"({
  "clientId": " nb ", "unknown": false, "asOf": "1717315200", "onCallCount": 2.9, "siteReachable": true,
  "people": [
    {"email": " Ana@NB.example ", "onCall": true, "reachable": true, "channels": ["sms", " push "],
     "pushState": "receiving"},
    {"email": "ben@nb.example", "onCall": true, "reachable": false, "channels": []},
    {"email": "demo@nb.example", "onCall": true, "reachable": false, "demoAccount": true},
    {"email": "ana@nb.example", "onCall": false, "reachable": false, "channels": ["voice", "sms"],
     "pushState": "muted"},
    {"email": "cy@nb.example", "onCall": "true", "reachable": true},
    {"email": "   ", "onCall": false, "reachable": true},
    {"email": "dee@nb.example", "onCall": false, "reachable": true, "demoAccount": "yes"}
  ]
})";

// Parse errors are not reported: malformed text, or text whose top level is not an object, gives
// an empty object. A slip in an edited fixture therefore shows up later as missing fields, not as
// a failure here.
inline QJsonObject jsonOf(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace korvo::test
