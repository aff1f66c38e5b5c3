#!/usr/bin/env node
// Confirms a forgotten password with the reference client library, to check
// an identity provider (our fake) against it.
//
//   node reset.js <endpoint> <poolId> <clientId> <username> <code> <newPassword>
//
// Prints one JSON line: {"ok":true} or {"ok":false,"code":"...","message":"..."};
// exits 0 on success, 1 on refusal.
'use strict';

const { CognitoUser, CognitoUserPool } = require('amazon-cognito-identity-js');

const [endpoint, poolId, clientId, username, code, newPassword] = process.argv.slice(2);
if (!endpoint || !poolId || !clientId || !username || !code || newPassword === undefined) {
  console.error('usage: reset.js <endpoint> <poolId> <clientId> <username> <code> <newPassword>');
  process.exit(2);
}

const pool = new CognitoUserPool({ UserPoolId: poolId, ClientId: clientId, endpoint });
const user = new CognitoUser({ Username: username, Pool: pool });

user.confirmPassword(code, newPassword, {
  onSuccess() {
    console.log(JSON.stringify({ ok: true }));
    process.exit(0);
  },
  onFailure(err) {
    console.log(JSON.stringify({ ok: false, code: err.code || err.name, message: err.message }));
    process.exit(1);
  },
});
