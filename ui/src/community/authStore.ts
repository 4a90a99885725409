import { create } from 'zustand';
import { persist } from 'zustand/middleware';
import { deleteSecret, getSecret, setSecret } from '../platform/secrets';
import { requestRegistration, requestUsernameExists, requestVerificationEmail } from './endpoints';
import { remoteReads } from '../frame/remoteReads';
import { goldQuery } from './goldAmount';
import { forgetPlayerReads } from './playerReads';
import { requestLogin, requestTokenRefresh, type SessionTokens } from './sessionTokens';
import { isHttpError } from './http';
import { setLongTimeout } from './longTimeout';
import { refreshDelay, tokenExpiry, userFromToken, type SessionUser } from './session';

export type { SessionUser } from './session';

interface AuthState {
  authToken: string | null;
  refreshToken: string | null;
  user: SessionUser | null;
  login(email: string, password: string): Promise<void>;
  register(username: string, email: string, password: string, referralCode?: string): Promise<void>;
  checkUsernameExists(username: string): Promise<boolean>;
  resendVerification(email: string): Promise<void>;
  refreshSession(): Promise<boolean>;
  restoreSession(): Promise<void>;
  fetchGold(): Promise<void>;
  logout(): void;
}

// Secret-store keys of the two tokens; they never go to the page's local storage.
const AUTH_TOKEN_SECRET = 'auth-token';
const REFRESH_TOKEN_SECRET = 'refresh-token';

const signedOut = { authToken: null, refreshToken: null, user: null };

// One refresh timer and at most one refresh request for the whole front end.
let cancelRefreshTimer: (() => void) | null = null;
let refreshInFlight: Promise<boolean> | null = null;
let tokensLoad: Promise<void> | null = null;
// Set once the session changed here, so a late load of the stored tokens cannot undo a sign-in or sign-out.
let sessionChanged = false;
let secretWrites = Promise.resolve();

function storeSecret(key: string, value: string | null) {
  secretWrites = secretWrites
    .then(() => (value === null ? deleteSecret(key) : setSecret(key, value)))
    .catch((error: unknown) => console.error(`Could not update the stored sign-in token: ${String(error)}`));
}

// Local storage is outside our control: a record whose fields are not all text is no user.
function readStoredUser(persisted: unknown): SessionUser | null {
  const user = (persisted as { user?: Record<string, unknown> } | null)?.user;
  if (typeof user !== 'object' || user === null) return null;
  const { email, username, accountId } = user;
  const texts = [email, username, accountId].every((field) => typeof field === 'string');
  return texts ? { email, username, accountId } as SessionUser : null;
}

export const useAuthStore = create<AuthState>()(
  persist(
    (set, get) => {
      function loadTokens(): Promise<void> {
        tokensLoad ??= Promise.all([getSecret(AUTH_TOKEN_SECRET), getSecret(REFRESH_TOKEN_SECRET)]).then(
          ([authToken, refreshToken]) => {
            if (sessionChanged) return;
            // The stored user stands only with its token.
            set((state) => ({ authToken, refreshToken, user: authToken ? state.user : null }));
          },
          (error: unknown) => {
            console.error(`Could not read the stored sign-in tokens: ${String(error)}`);
            if (!sessionChanged) set(signedOut);
          },
        );
        return tokensLoad;
      }

      // Reads the claims before anything changes, so an unreadable token leaves the session as it was.
      function signIn(tokens: SessionTokens) {
        const { token, refreshToken } = tokens;
        if (typeof token !== 'string' || typeof refreshToken !== 'string') {
          throw new Error('The sign-in reply holds no tokens.');
        }
        const user = userFromToken(token);
        sessionChanged = true;
        set({ authToken: token, refreshToken, user });
        storeSecret(AUTH_TOKEN_SECRET, token);
        storeSecret(REFRESH_TOKEN_SECRET, refreshToken);
      }

      function scheduleRefresh() {
        cancelRefreshTimer?.();
        cancelRefreshTimer = null;
        const token = get().authToken;
        if (!token) return;
        const delay = refreshDelay(token, Date.now());
        if (delay === null) return;
        if (delay <= 0) {
          void get().refreshSession();
          return;
        }
        cancelRefreshTimer = setLongTimeout(() => {
          cancelRefreshTimer = null;
          void get().refreshSession();
        }, delay);
      }

      async function refresh(): Promise<boolean> {
        const sent = get().refreshToken;
        if (!sent) return false;
        try {
          const tokens = await requestTokenRefresh(sent);
          // Signed out, or in anew, while the request ran: that session stands.
          if (get().refreshToken !== sent) return false;
          signIn(tokens);
          scheduleRefresh();
          return true;
        } catch (error) {
          const refused = isHttpError(error) && (error.status === 401 || error.status === 400);
          if (refused && get().refreshToken === sent) get().logout();
          return false;
        }
      }

      return {
        ...signedOut,

        async login(email, password) {
          signIn(await requestLogin(email, password));
          scheduleRefresh();
          void get().fetchGold();
        },

        async register(username, email, password, referralCode) {
          await requestRegistration(username, email, password, referralCode);
        },

        checkUsernameExists: requestUsernameExists,

        async resendVerification(email) {
          await requestVerificationEmail(email);
        },

        refreshSession() {
          refreshInFlight ??= refresh().finally(() => {
            refreshInFlight = null;
          });
          return refreshInFlight;
        },

        async restoreSession() {
          await loadTokens();
          const { authToken, refreshToken } = get();
          if (!refreshToken) return;
          const expiry = authToken ? tokenExpiry(authToken) : null;
          if (expiry !== null && expiry > Date.now()) {
            scheduleRefresh();
            void get().fetchGold();
          } else if (await get().refreshSession()) {
            void get().fetchGold();
          }
        },

        async fetchGold() {
          const { authToken, user } = get();
          if (!authToken || !user) return;
          // Reading gold never changes the session; a reply for someone no longer signed in lands nowhere,
          // since signing out takes the player's reads away. A failure keeps the amount read before.
          await remoteReads.fetchQuery(goldQuery(user.accountId, authToken)).catch(() => {});
        },

        logout() {
          cancelRefreshTimer?.();
          cancelRefreshTimer = null;
          sessionChanged = true;
          set(signedOut);
          storeSecret(AUTH_TOKEN_SECRET, null);
          storeSecret(REFRESH_TOKEN_SECRET, null);
        },
      };
    },
    {
      name: 'auth-store',
      version: 0,
      // Local storage holds the user record alone: the tokens live in the secret store.
      partialize: (state) => ({ user: state.user }),
      merge: (persisted, current) => ({ ...current, user: readStoredUser(persisted) }),
    },
  ),
);

// Signing out, by the player or by a refused refresh, takes the player's records off every screen.
useAuthStore.subscribe((auth, previous) => {
  if (previous.user && !auth.user) forgetPlayerReads(remoteReads);
});
