// A player registers, verifies the address through the mailed link, signs in and out, stays signed in
// across a restart with the tokens in the desktop's Secret Service, and is signed out when the service
// refuses a refresh. The program talks to the stand-in community service on loopback.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import { demoPlayer } from './support/community_server.mjs';
import { startKeyring, storedSecret } from './support/keyring.mjs';
import { waitFor } from './support/launcher.mjs';
import { startWithServices } from './support/launcher_with_services.mjs';
import {
  button,
  click,
  dialog,
  field,
  localStorageOf,
  overlayGone,
  screenshot,
  sidebar,
  textOf,
  type,
  waitForText,
} from './support/page.mjs';

// The program on fresh user folders with a Secret Service, talking to a community service of its own
// started with the options `community`, its start page shown.
async function startSignedInProgram(community = {}) {
  const launcher = await startWithServices({ community, beforeStart: startKeyring });
  await overlayGone(launcher.driver).catch(async (error) => {
    await launcher.close();
    throw error;
  });
  return launcher;
}

async function signIn(driver, { email, password }) {
  await click(driver, button('Sign In', sidebar));
  await waitForText(driver, '.dialog-layout__title', 'Sign In');
  await type(driver, field('Email'), email);
  await type(driver, field('Password'), password);
  await click(driver, button('Sign In', dialog));
}

const signedInName = (driver) => textOf(driver, '.user-box__name');
const dialogOpen = (driver) => driver.executeScript("return !!document.querySelector('.dialog-box')");

// What the Secret Service holds for the program, read by another program of the desktop.
const storedTokens = async (env) => ({
  authToken: await storedSecret(env, 'auth-token'),
  refreshToken: await storedSecret(env, 'refresh-token'),
});

const claimsOf = (token) => JSON.parse(Buffer.from(token.split('.')[1], 'base64url').toString('utf8'));

test('a new player registers, verifies the mailed link, signs in, keeps the session over a restart and signs out', async () => {
  const player = { username: 'Ashwalker-e2e', email: 'ashwalker-e2e@e2e.korvash.test', password: 'Cinder-Path-93' };
  let launcher;
  try {
    launcher = await startSignedInProgram();
    const { driver, community } = launcher;
    await screenshot(driver, 'start-page');

    // Registration: the name taken by a demo account first, then a free one typed on.
    await click(driver, button('Sign In', sidebar));
    await waitForText(driver, '.dialog-layout__title', 'Sign In');
    await screenshot(driver, 'sign-in');
    await click(driver, button('Create account', dialog));
    await waitForText(driver, '.dialog-layout__title', 'Create Account');
    await type(driver, field('Username'), demoPlayer.username);
    await waitForText(driver, '.auth-status', 'Username is already taken');
    assert.equal(await driver.findElement(button('Next', dialog)).isEnabled(), false);
    await type(driver, field('Username'), '-e2e');
    await waitForText(driver, '.auth-status', 'Username is available!');
    await screenshot(driver, 'register-username');
    await click(driver, button('Next', dialog));

    await type(driver, field('Email'), player.email);
    await type(driver, field('Password'), player.password);
    await type(driver, field('Confirm Password'), player.password);
    const checklist = await driver.executeScript(
      "return [...document.querySelectorAll('.auth-checklist__line')].map((line) => line.textContent)",
    );
    assert.deepEqual(checklist, [
      '✓ At least 8 characters',
      '✓ One uppercase letter',
      '✓ One number',
      '✓ One special character',
    ]);
    await screenshot(driver, 'register-credentials');
    await click(driver, button('Create Account', dialog));
    await waitForText(
      driver,
      '.auth-notice p',
      `Account created! We've sent a verification email to ${player.email}.`,
    );
    await screenshot(driver, 'register-verify');
    await click(driver, button('Done', dialog));
    await waitFor('the dialog to close', async () => !(await dialogOpen(driver)));

    // Not verified yet: the sign-in dialog says so in place of its form.
    await signIn(driver, player);
    await waitForText(
      driver,
      '.auth-notice p',
      'Your email address has not been verified. Please check your inbox for a verification email.',
    );
    await click(driver, button('Cancel', dialog));

    const [mail] = (await community.mails()).filter((sent) => sent.to === player.email);
    assert.match(mail?.link ?? '', new RegExp(`^${community.url}/verify-email\\?token=`));
    const verified = await fetch(mail.link);
    assert.equal(verified.status, 200, await verified.text());

    await signIn(driver, player);
    await waitFor('the dialog to close', async () => !(await dialogOpen(driver)));
    await waitFor('the user box', async () => (await signedInName(driver)) === player.username);
    await waitForText(driver, '.user-box__subtitle', /Level 1/);
    await screenshot(driver, 'signed-in');

    // The tokens are in the Secret Service only; local storage keeps the user record alone.
    const tokens = await storedTokens(launcher.env);
    assert.equal(claimsOf(tokens.authToken).username, player.username);
    assert.ok(tokens.refreshToken, 'a refresh token is stored');
    const storage = await localStorageOf(driver);
    const { user } = JSON.parse(storage['auth-store']).state;
    assert.deepEqual(JSON.parse(storage['auth-store']), { state: { user }, version: 0 });
    assert.deepEqual({ username: user.username, email: user.email }, { username: player.username, email: player.email });
    for (const [key, value] of Object.entries(storage)) {
      assert.ok(!value.includes(tokens.authToken) && !value.includes(tokens.refreshToken), `${key} holds a token`);
    }

    // A new run: a new session bus and keyring daemon over the same keyring file.
    await launcher.restart();
    await overlayGone(launcher.driver);
    await waitFor('the user box after the restart', async () => (await signedInName(launcher.driver)) === player.username);

    // The sign-out button lies inside the link to the account page, which sends a signed-out player on.
    await click(launcher.driver, By.css('.user-box__sign-out'));
    await waitFor('the start page', async () => (await launcher.driver.getCurrentUrl()) === 'korvash://app/');
    await waitFor('the Sign In button', async () => (await launcher.driver.findElements(button('Sign In', sidebar))).length === 1);
    await waitFor('the tokens to leave the Secret Service', async () => {
      const left = await storedTokens(launcher.env);
      return left.authToken === null && left.refreshToken === null;
    });
    assert.deepEqual(JSON.parse((await localStorageOf(launcher.driver))['auth-store']), { state: { user: null }, version: 0 });
  } finally {
    await launcher?.close();
  }
});

test('a refresh that the service refuses with 401 signs the player out', async () => {
  // Five minutes and a few seconds: the program refreshes a few seconds after signing in.
  let launcher;
  try {
    launcher = await startSignedInProgram({ tokenLifetime: 306 });
    const { driver } = launcher;
    await signIn(driver, demoPlayer);
    await waitFor('the user box', async () => (await signedInName(driver)) === demoPlayer.username);
    await launcher.community.fail('/api/authentication/refresh-token', '401');

    await waitFor(
      'the refused refresh to sign the player out',
      async () => (await driver.findElements(button('Sign In', sidebar))).length === 1,
      { limit: 30000 },
    );
    assert.equal(await signedInName(driver), null);
    await waitFor('the tokens to leave the Secret Service', async () => {
      const left = await storedTokens(launcher.env);
      return left.authToken === null && left.refreshToken === null;
    });
  } finally {
    await launcher?.close();
  }
});
