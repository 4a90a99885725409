import { useState, type KeyboardEvent } from 'react';
import { Button, ButtonColor } from '../components/Button';
import { DialogLayout } from '../dialogs/DialogLayout';
import { closeDialog } from '../dialogs/dialogStore';
import { openExternal } from '../platform/shell';
import { showError } from '../queue/showError';
import { ErrorLine, Field, LinkButton, ResendLink } from './authForm';
import { useAuthStore } from './authStore';
import { forgotPasswordUrl } from './endpoints';
import { loginFailure } from './signInRules';

export const SIGNED_IN = 'success';
export const WANTS_REGISTRATION = 'register';

type Ban = { reason: string; until: string | null };

export function SignInDialog() {
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [error, setError] = useState('');
  const [ban, setBan] = useState<Ban | null>(null);
  const [unverified, setUnverified] = useState(false);
  const [busy, setBusy] = useState(false);

  const submit = async (event: { preventDefault(): void }) => {
    event.preventDefault();
    if (busy) return;
    if (!email || !password) {
      setError('Please enter your email and password.');
      return;
    }
    setError('');
    setBan(null);
    setBusy(true);
    try {
      await useAuthStore.getState().login(email, password);
      closeDialog(SIGNED_IN);
    } catch (failure) {
      const shown = loginFailure(failure);
      if (shown.kind === 'message') setError(shown.text);
      else if (shown.kind === 'banned') setBan(shown);
      else setUnverified(true);
    } finally {
      setBusy(false);
    }
  };

  // The browser submits nothing by Enter while the submit button is disabled, and an empty field is
  // exactly when the player needs to be told what is missing.
  const submitOnEnter = (event: KeyboardEvent<HTMLFormElement>) => {
    if (event.key === 'Enter' && event.target instanceof HTMLInputElement) void submit(event);
  };

  const openForgotPassword = () => void openExternal(forgotPasswordUrl()).catch(showError);

  const typed = (set: (value: string) => void) => (event: { target: { value: string } }) => {
    set(event.target.value);
    setError('');
  };

  return (
    <DialogLayout
      title="Sign In"
      buttons={
        <Button colour={ButtonColor.GRAY} compact onClick={() => closeDialog()}>
          Cancel
        </Button>
      }
    >
      {unverified ? (
        <div className="auth-notice">
          <p>Your email address has not been verified. Please check your inbox for a verification email.</p>
          <ResendLink email={email} sentText="Verification email sent!" />
        </div>
      ) : (
        <form className="auth-form" onSubmit={submit} onKeyDown={submitOnEnter} noValidate>
          <Field label="Email" type="email" autoComplete="email" autoFocus value={email} onChange={typed(setEmail)} />
          <Field
            label="Password"
            type="password"
            autoComplete="current-password"
            placeholder="Your password"
            value={password}
            onChange={typed(setPassword)}
          />
          {ban && (
            <div className="auth-ban" role="alert">
              <strong>Your account has been banned.</strong>
              <span>Reason: {ban.reason}</span>
              {ban.until && <span>Until: {ban.until}</span>}
            </div>
          )}
          <ErrorLine text={error} />
          <Button type="submit" colour={ButtonColor.YELLOW} width="100%" disabled={busy || !email || !password}>
            {busy ? 'Signing in...' : 'Sign In'}
          </Button>
        </form>
      )}
      <div className="auth-links">
        <LinkButton onClick={openForgotPassword}>Forgot password?</LinkButton>
        <LinkButton onClick={() => closeDialog(WANTS_REGISTRATION)}>Create account</LinkButton>
      </div>
    </DialogLayout>
  );
}
