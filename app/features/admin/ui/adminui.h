#pragma once
// Korvo.Admin: the admin tools' settings blocks and sheets and the
// account-deletion sheet. Each piece registers its own QML types.
