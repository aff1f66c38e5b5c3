/*
 * Supplies the body that the fake backend returns for a board read, so the section's tests load it
 * through the same path as any other answer. Its parts refer to one another by id: schedule
 * targets name people and the rotation, verdict fixes name a schedule or a chain step, and the
 * chain's first step names the day schedule. An id that changes therefore has to change wherever
 * it is used. Tests serve the text as it stands or work on a copy, for example with one schedule
 * removed or with another site id.
 */
#pragma once
// A board of the site "nb" for the On call section: three schedules (one
// with people, a rotation, blocks and shifts and still paged by the chain;
// one empty; one whose only person has no hours), one rotation, four
// coverage verdicts and two people on call, one of them unreachable.

namespace korvo::test {

// The order of the elements is part of what the tests expect, because rows are named by index. Dev
// is the second target of sch-day and so its row 1, Night cover is schedule 1 and is removed by
// that index, and the first two verdicts are the ones that show before the list is unfolded.
// Values also have to agree: step s2 has no targets, as step_reaches_nobody says, and the last
// shift of sch-day ends after windowEnd, as its truncated flag says.
inline constexpr char kSectionBoardJson[] = R"({
  "clientId": "nb", "unknown": false, "asOf": 1793890800, "days": 14,
  "windowStart": "2026-11-04T15:00:00Z", "windowEnd": "2026-11-18T15:00:00Z", "siteReachable": true,
  "coverage": {"notPaged": ["u-demo"], "verdicts": [
    {"code": "schedule_empty", "severity": "warning", "subjects": [{"kind": "schedule", "label": "Night cover"}],
     "fix": {"intent": "schedule.addPerson", "target": "sch-night"}},
    {"code": "person_on_call_unreachable", "severity": "error", "subjects": [{"kind": "person", "label": "Dev Patel"}]},
    {"code": "step_reaches_nobody", "severity": "error",
     "subjects": [{"kind": "policy", "label": "Plant"}, {"kind": "step", "label": "Step 2"}],
     "fix": {"intent": "escalation.addTarget", "target": "s2"}},
    {"code": "method_pending_never_verified", "severity": "warning", "subjects": [{"kind": "person", "label": "Ana Ortiz"}]}
  ]},
  "people": [
    {"goalertUserId": "u-ben", "label": "Ben Kruger", "email": "ben.kruger@northbasin.example", "reachable": true,
     "onCall": true, "channels": ["sms", "push"], "pushState": "receiving"},
    {"goalertUserId": "u-dev", "label": "Dev Patel", "email": "dev.patel@northbasin.example", "reachable": false,
     "onCall": true, "channels": [], "pushState": "muted"},
    {"goalertUserId": "u-ana", "label": "Ana Ortiz", "email": "ana.ortiz@northbasin.example", "reachable": true,
     "onCall": false, "channels": ["voice"]},
    {"goalertUserId": "u-demo", "label": "Demo", "reachable": true, "onCall": false, "demoAccount": true}
  ],
  "schedules": [
    {"id": "sch-day", "name": "Day shift", "timeZone": "Europe/Berlin", "fingerprint": "fp-day",
     "temporaryBlockCount": 2,
     "targets": [
       {"kind": "user", "id": "u-ben", "label": "Ben Kruger",
        "rules": [{"weekdays": ["sun", "mon", "tue", "wed", "thu", "fri", "sat"], "allDay": true},
                  {"weekdays": ["mon"], "start": "09:00", "end": "17:00"}]},
       {"kind": "user", "id": "u-dev", "label": "Dev Patel",
        "rules": [{"weekdays": ["mon", "tue"], "start": "09:00", "end": "17:00"}]},
       {"kind": "rotation", "id": "rot-w", "label": "Weekly pager"}
     ],
     "shifts": [
       {"goalertUserId": "u-ben", "label": "Ben Kruger", "start": "2026-11-01T07:00:00Z",
        "end": "2026-11-04T17:00:00Z", "startsBeforeWindow": true},
       {"goalertUserId": "u-dev", "label": "Dev Patel", "start": "2026-11-05T08:00:00Z",
        "end": "2026-11-05T16:00:00Z"},
       {"goalertUserId": "u-ben", "label": "Ben Kruger", "start": "2026-11-17T08:00:00Z",
        "end": "2026-11-19T08:00:00Z", "truncated": true}
     ],
     "deletable": {"ok": false, "blockedBy": [{"kind": "policy", "id": "p1", "name": "Plant", "detail": "step 1"}]}},
    {"id": "sch-night", "name": "Night cover", "timeZone": "UTC", "fingerprint": "fp-night", "targets": [],
     "shifts": [], "deletable": {"ok": true}},
    {"id": "sch-weekend", "name": "Weekend", "timeZone": "UTC", "fingerprint": "fp-weekend",
     "targets": [{"kind": "user", "id": "u-ana", "label": "Ana Ortiz", "rules": []}], "shifts": [],
     "deletable": {"ok": true}}
  ],
  "rotations": [
    {"id": "rot-w", "name": "Weekly pager", "timeZone": "Europe/Berlin", "cadence": "weekly", "shiftLength": 1,
     "fingerprint": "fp-rot", "participants": [{"goalertUserId": "u-ben", "label": "Ben Kruger", "position": 0}]}
  ],
  "chain": {"policies": [{"id": "p1", "name": "Plant", "fingerprint": "fp-p1",
    "steps": [{"id": "s1", "delayMinutes": 0, "targets": [{"kind": "schedule", "id": "sch-day", "label": "Day shift"}]},
              {"id": "s2", "delayMinutes": 15, "targets": []}]}]}
})";

} // namespace korvo::test
