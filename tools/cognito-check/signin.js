#!/usr/bin/env node
// Signs in to a user pool's JSON API at a given endpoint with the reference
// client library, to check an identity provider (our fake) against it.
//
//   node signin.js <endpoint> <poolId> <clientId> <username> <password> [newPassword]
//
// With newPassword, a new-password challenge is answered with it. Prints one
// JSON line: {"ok":true,"challenge":"NEW_PASSWORD_REQUIRED"|null,"idToken":{payload}}
// or {"ok":false,"code":"...","message":"..."}; exits 0 on success, 1 on refusal.
'use strict';

const { AuthenticationDetails, CognitoUser, CognitoUserPool } = require('amazon-cognito-identity-js');

function payloadOf(jwt) {
  const part = jwt.split('.')[1];
  return JSON.parse(Buffer.from(part, 'base64url').toString('utf8'));
}

const [endpoint, poolId, clientId, username, password, newPassword] = process.argv.slice(2);
if (!endpoint || !poolId || !clientId || !username || password === undefined) {
  console.error('usage: signin.js <endpoint> <poolId> <clientId> <username> <password> [newPassword]');
  process.exit(2);
}

const pool = new CognitoUserPool({ UserPoolId: poolId, ClientId: clientId, endpoint });
const user = new CognitoUser({ Username: username, Pool: pool });
let challenge = null;

function done(result, code) {
  console.log(JSON.stringify(result));
  process.exit(code);
}

const callbacks = {
  onSuccess(session) {
    done({ ok: true, challenge, idToken: payloadOf(session.getIdToken().getJwtToken()),
           hasRefreshToken: !!session.getRefreshToken().getToken() }, 0);
  },
  onFailure(err) {
    done({ ok: false, code: err.code || err.name, message: err.message }, 1);
  },
  newPasswordRequired() {
    challenge = 'NEW_PASSWORD_REQUIRED';
    if (!newPassword)
      done({ ok: false, code: 'NEW_PASSWORD_REQUIRED', message: 'a new password is required' }, 1);
    user.completeNewPasswordChallenge(newPassword, {}, callbacks);
  },
};

user.setAuthenticationFlowType('USER_SRP_AUTH');
user.authenticateUser(new AuthenticationDetails({ Username: username, Password: password }), callbacks);
