import { act, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { closeDialog } from '../dialogs/dialogStore';
import { removeFakeBridge, testSettings } from '../test/fakeBridge';
import { openInDialogHost } from '../test/dialogHost';
import { fill } from '../test/fill';
import { installFakeServices, makeToken, type Route } from '../test/fakeServices';
import { useAuthStore } from './authStore';
import { openSignIn } from './signIn';

const LOGIN = 'POST /api/authentication/login';
const RESEND = 'POST /api/authentication/resend-verification';
const player = { email: 'ragna@x.test', username: 'Ragna', accountId: 'acc-1' };

let services: ReturnType<typeof installFakeServices>;

afterEach(async () => {
  act(() => closeDialog());
  useAuthStore.getState().logout();
  await waitFor(() => expect(services.secrets.size).toBe(0));
  localStorage.clear();
  removeFakeBridge();
});

function startSignIn(routes: Record<string, Route> = {}) {
  services = installFakeServices(routes);
  const flow = openInDialogHost(openSignIn);
  return { flow, user: userEvent.setup({ delay: null }) };
}

// A reply that waits until the test lets it go.
function held(reply: { status?: number; body?: unknown }) {
  let release!: () => void;
  const route: Route = () => new Promise((resolve) => (release = () => resolve(reply)));
  return { route, release: () => act(() => release()) };
}

const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement;
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

async function typeCredentials(user: ReturnType<typeof userEvent.setup>, password = 'secret') {
  await fill(user, field('Email'), player.email);
  await fill(user, field('Password'), password);
}

describe('sign-in dialog', () => {
  it('signs in on Enter, shows the request running and closes', async () => {
    const token = makeToken({ ...player, exp: Date.now() / 1000 + 86_400 });
    const login = held({ body: { token, refreshToken: 'r' } });
    const { flow, user } = startSignIn({ [LOGIN]: login.route });

    expect(screen.getByRole('dialog', { name: 'Sign In' })).toBeTruthy();
    expect(document.activeElement).toBe(field('Email'));
    expect(button('Sign In').disabled).toBe(true);
    await typeCredentials(user);
    expect(button('Sign In').disabled).toBe(false);
    await user.keyboard('{Enter}');

    expect(button('Signing in...').disabled).toBe(true);
    login.release();
    await flow;
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(services.requests[0]?.json).toStrictEqual({ email: player.email, password: 'secret' });
    expect(useAuthStore.getState().user).toStrictEqual(player);
  });

  it.each([
    { empty: 'both fields', email: '', password: '' },
    { empty: 'the password', email: player.email, password: '' },
    { empty: 'the e-mail', email: '', password: 'secret' },
  ])('asks for what is missing when Enter is pressed with $empty empty, and sends nothing', async ({ email, password }) => {
    const { user } = startSignIn();
    if (email) await user.type(field('Email'), email);
    if (password) await user.type(field('Password'), password);
    expect(button('Sign In').disabled).toBe(true);

    await user.click(field(password ? 'Password' : 'Email'));
    await user.keyboard('{Enter}');

    expect(screen.getByRole('alert').textContent).toBe('Please enter your email and password.');
    expect(services.requests).toStrictEqual([]);
  });

  it.each<[string, Route, string[]]>([
    ['401', { status: 401, body: '' }, ['Invalid email or password.']],
    [
      'a ban',
      { status: 400, body: { code: 'ACCOUNT_BANNED', banReason: 'Cheating', bannedUntil: '2031-03-04T10:00:00Z' } },
      [
        'Your account has been banned.',
        'Reason: Cheating',
        `Until: ${new Date('2031-03-04T10:00:00Z').toLocaleDateString()}`,
      ],
    ],
    ['another 400', { status: 400, body: { code: 'LOCKED' } }, ['Something went wrong. Please try again.']],
    ['a server error page', { status: 502, body: '<html>' }, ['Something went wrong. Please try again.']],
  ])('shows %s and stays open; typing clears the error line', async (_, reply, texts) => {
    const { user } = startSignIn({ [LOGIN]: reply });

    await typeCredentials(user);
    await user.click(button('Sign In'));

    for (const text of texts) expect(await screen.findByText(text)).toBeTruthy();
    expect(useAuthStore.getState().user).toBeNull();
    await user.type(field('Password'), 'x');
    expect(screen.queryByText('Invalid email or password.')).toBeNull();
    expect(screen.queryByText('Something went wrong. Please try again.')).toBeNull();
  });

  it('replaces the form by the verification notice and resends the mail to the typed address', async () => {
    const resend = held({ status: 500 });
    const unverified = { status: 400, body: { code: 'EMAIL_NOT_VERIFIED' } };
    const { user } = startSignIn({ [LOGIN]: unverified, [RESEND]: resend.route });
    await typeCredentials(user);
    await user.click(button('Sign In'));

    await screen.findByText(
      'Your email address has not been verified. Please check your inbox for a verification email.',
    );
    expect(screen.queryByLabelText('Email')).toBeNull();

    await user.click(button('Resend verification email'));
    expect(button('Sending...').disabled).toBe(true);
    resend.release();
    // A failed resend makes the link usable again, without a message.
    await waitFor(() => expect(button('Resend verification email').disabled).toBe(false));

    services.routes[RESEND] = { body: 'Sent' };
    await user.click(button('Resend verification email'));
    expect(await screen.findByText('Verification email sent!')).toBeTruthy();
    expect(services.requests.filter((r) => r.path.endsWith('resend-verification')).map((r) => r.json)).toStrictEqual([
      { email: player.email },
      { email: player.email },
    ]);
  });

  it('opens the forgot-password page of the service in the browser', async () => {
    const { user } = startSignIn();

    await user.click(button('Forgot password?'));

    expect(services.opened).toStrictEqual([`${testSettings.communityUrl}/forgot-password`]);
  });
});

describe('openSignIn', () => {
  it('goes to registration and back, and ends with Cancel', async () => {
    const { flow, user } = startSignIn();

    await user.click(button('Create account'));
    expect(screen.getByRole('dialog', { name: 'Create Account' })).toBeTruthy();
    await user.click(button('Sign in'));
    expect(screen.getByRole('dialog', { name: 'Sign In' })).toBeTruthy();
    await user.click(button('Cancel'));

    await flow;
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('ends when the registration dialog is closed', async () => {
    const { flow, user } = startSignIn();

    await user.click(button('Create account'));
    await user.keyboard('{Escape}');

    await flow;
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
