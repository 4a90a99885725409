import { act, fireEvent, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { closeDialog, openDialog } from '../dialogs/dialogStore';
import { removeFakeBridge } from '../test/fakeBridge';
import { openInDialogHost } from '../test/dialogHost';
import { fill } from '../test/fill';
import { installFakeServices, type FakeReply, type Route } from '../test/fakeServices';
import { RegisterDialog } from './RegisterDialog';

const CHECK = 'POST /api/authentication/check-exists';
const REGISTER = 'POST /api/authentication/register';
const RESEND = 'POST /api/authentication/resend-verification';

let services: ReturnType<typeof installFakeServices>;

afterEach(() => {
  act(() => closeDialog());
  vi.useRealTimers();
  removeFakeBridge();
});

// Username checks wait until the test answers them, one by one, in the order they were asked.
function heldChecks() {
  const waiting: { username: string; answer(exists: boolean | FakeReply): void }[] = [];
  const route: Route = (request) =>
    new Promise((resolve) => {
      const { username } = request.json as { username: string };
      waiting.push({
        username,
        answer: (exists) => resolve(typeof exists === 'boolean' ? { body: { usernameExists: exists } } : exists),
      });
    });
  const answer = async (exists: boolean | FakeReply) => {
    const check = waiting.shift();
    if (!check) throw new Error('No username check is waiting');
    check.answer(exists);
    await act(() => vi.advanceTimersByTimeAsync(0));
    return check.username;
  };
  return { route, waiting, answer };
}

function openRegistration(routes: Record<string, Route> = {}) {
  services = installFakeServices(routes);
  const result = openInDialogHost(() => openDialog(RegisterDialog));
  return { result, user: userEvent.setup({ delay: null }) };
}

// The player's keys 100 ms apart, one change of the text each (user-event stalls under fake timers).
async function typeUsername(text: string) {
  const input = field('Username');
  for (const [index, character] of [...text].entries()) {
    if (index > 0) await wait(100);
    fireEvent.change(input, { target: { value: input.value + character } });
  }
}

const wait = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const checks = () => services.requests.filter((r) => r.path === '/api/authentication/check-exists');
const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement;
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const status = () => document.querySelector('.auth-status')?.textContent ?? null;

describe('username step', () => {
  beforeEach(() => vi.useFakeTimers());

  it('checks once, 500 ms after the last key, showing "Checking..." until the answer', async () => {
    const held = heldChecks();
    openRegistration({ [CHECK]: held.route });

    expect(document.activeElement).toBe(field('Username'));
    await typeUsername('Ragna');
    await wait(499);
    expect(checks()).toHaveLength(0);
    expect(button('Next').disabled).toBe(false);

    await wait(1);
    expect(checks().map((r) => r.json)).toStrictEqual([{ username: 'Ragna' }]);
    expect(status()).toBe('Checking...');
    expect(button('Next').disabled).toBe(true);

    await held.answer(false);
    expect(status()).toBe('Username is available!');
    await wait(5000);
    expect(checks()).toHaveLength(1);
  });

  it.each<[string, FakeReply | boolean, string | null, boolean]>([
    ['taken', true, 'Username is already taken', true],
    ['failing', { status: 500, body: '' }, null, false],
  ])('a %s answer shows %o; Next disabled: %s', async (_, reply, shown, disabled) => {
    const held = heldChecks();
    openRegistration({ [CHECK]: held.route });

    await typeUsername('Ragna');
    await wait(500);
    await held.answer(reply);

    expect(status()).toBe(shown);
    expect(button('Next').disabled).toBe(disabled);
  });

  it('never checks a name with a space', async () => {
    openRegistration({ [CHECK]: heldChecks().route });

    await typeUsername('Rag na');
    await wait(2000);

    expect(status()).toBe('Invalid characters');
    expect(checks()).toHaveLength(0);
    expect(button('Next').disabled).toBe(true);
  });

  it('drops the answer for a text that has changed since', async () => {
    const held = heldChecks();
    openRegistration({ [CHECK]: held.route });

    await typeUsername('Ragna');
    await wait(500);
    await typeUsername('x');
    // The earlier check still runs, so "Checking..." stays until it ends.
    expect(status()).toBe('Checking...');

    expect(await held.answer(true)).toBe('Ragna');
    expect(status()).toBeNull();
    expect(button('Next').disabled).toBe(false);

    await wait(500);
    expect(await held.answer(false)).toBe('Ragnax');
    expect(status()).toBe('Username is available!');
  });

  it('cancels a pending check when closed', async () => {
    const { result } = openRegistration({ [CHECK]: heldChecks().route });

    await typeUsername('Ragna');
    fireEvent.click(button('Cancel'));
    await wait(2000);

    await expect(result).resolves.toBeUndefined();
    expect(checks()).toHaveLength(0);
  });
});

describe('credentials and verify steps', () => {
  async function toCredentials(routes: Record<string, Route>) {
    const opened = openRegistration({ [CHECK]: { body: { usernameExists: false } }, ...routes });
    await fill(opened.user, field('Username'), 'Ragna');
    await opened.user.click(button('Next'));
    return opened;
  }

  async function fillCredentials(user: ReturnType<typeof userEvent.setup>, referral = '') {
    await fill(user, field('Email'), 'ragna@x.test');
    await fill(user, field('Password'), 'Abcdefg1!');
    await fill(user, field('Confirm Password'), 'Abcdefg1!');
    if (referral) await fill(user, screen.getByPlaceholderText("Friend's username"), referral);
  }

  it('marks the password checklist live and enables Create Account only for sound credentials', async () => {
    const { user } = await toCredentials({});
    const marks = () => [...document.querySelectorAll('.auth-checklist li')].map((li) => li.textContent);

    expect(document.activeElement).toBe(field('Email'));
    await fill(user, field('Email'), 'ragna@x.test');
    await fill(user, field('Password'), 'Abcdefg1');
    expect(marks()).toStrictEqual([
      '✓ At least 8 characters',
      '✓ One uppercase letter',
      '✓ One number',
      '• One special character',
    ]);
    await fill(user, field('Confirm Password'), 'Abcdefg1');
    expect(button('Create Account').disabled).toBe(true);

    await user.type(field('Password'), '!');
    expect(marks()[3]).toBe('✓ One special character');
    expect(button('Create Account').disabled).toBe(true);
    await user.type(field('Confirm Password'), '!');
    expect(button('Create Account').disabled).toBe(false);
  });

  // The sentence holds the address in bold, so it is matched on the paragraph's whole text.
  const created = (_: string, element: Element | null) =>
    element?.tagName === 'P' &&
    element.textContent === "Account created! We've sent a verification email to ragna@x.test.";

  it.each<[string, string, FakeReply, string | typeof created]>([
    ['without a referral code', '', { body: 'Registered' }, created],
    ['with a referral code', 'Friend', { body: 'Registered' }, created],
    ['a taken name or address', '', { status: 409, body: 'Conflict' }, 'Username or email is already taken.'],
    ['any other failure', '', { status: 400, body: { code: 'X' } }, 'Registration failed. Please try again.'],
  ])('registers %s', async (_, referral, reply, shown) => {
    const { user } = await toCredentials({ [REGISTER]: reply });

    await fillCredentials(user, referral);
    await user.click(button('Create Account'));

    expect(await screen.findByText(shown)).toBeTruthy();
    const sent = services.requests.find((r) => r.path === '/api/authentication/register')?.json;
    const expected = { username: 'Ragna', email: 'ragna@x.test', password: 'Abcdefg1!' };
    expect(sent).toStrictEqual(referral ? { ...expected, referralCode: referral } : expected);
  });

  it('goes back keeping what was typed, then verifies and resends', async () => {
    const { user, result } = await toCredentials({ [REGISTER]: { status: 409 }, [RESEND]: { body: '' } });
    await fillCredentials(user);
    await user.click(button('Create Account'));
    await screen.findByText('Username or email is already taken.');

    await user.click(button('Back'));
    expect(field('Username').value).toBe('Ragna');
    expect(screen.queryByText('Username or email is already taken.')).toBeNull();
    await user.click(button('Next'));
    expect(field('Email').value).toBe('ragna@x.test');

    services.routes[REGISTER] = { body: 'Registered' };
    await user.click(button('Create Account'));
    await screen.findByText(created);
    expect(screen.getByText('ragna@x.test').tagName).toBe('STRONG');
    expect(
      screen.getByText(
        'Please check your inbox and click the verification link to activate your account, then sign in.',
      ),
    ).toBeTruthy();
    await user.click(button('Resend verification email'));
    expect(await screen.findByText('Verification email resent!')).toBeTruthy();
    await user.click(button('Done'));
    await expect(result).resolves.toBeUndefined();
  });
});
