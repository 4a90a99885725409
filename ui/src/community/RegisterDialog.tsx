import { useState, type FormEvent } from 'react';
import { Button, ButtonColor } from '../components/Button';
import { DialogLayout } from '../dialogs/DialogLayout';
import { closeDialog } from '../dialogs/dialogStore';
import { ErrorLine, Field, LinkButton, ResendLink } from './authForm';
import { useAuthStore } from './authStore';
import {
  credentialsProblem,
  isAcceptablePassword,
  isCheckableUsername,
  passwordChecks,
  registrationFailure,
  USERNAME_MAX_LENGTH,
  usernameProblem,
  usernameStatus,
} from './registrationRules';
import { useUsernameCheck } from './useUsernameCheck';

export const WANTS_SIGN_IN = 'login';

const STEPS = ['username', 'credentials', 'verify'] as const;
type Step = (typeof STEPS)[number];

function StepMarks({ step }: { step: Step }) {
  const reached = STEPS.indexOf(step);
  return (
    <div className="auth-steps" aria-label={`Step ${reached + 1} of ${STEPS.length}`}>
      {STEPS.map((name, index) => (
        <span key={name} className={`auth-steps__mark${index <= reached ? ' auth-steps__mark--lit' : ''}`} />
      ))}
    </div>
  );
}

interface UsernameStepProps {
  username: string;
  onChange(username: string): void;
  onNext(): void;
}

function UsernameStep({ username, onChange, onNext }: UsernameStepProps) {
  const [error, setError] = useState('');
  const { checking, taken } = useUsernameCheck(username);
  const status = usernameStatus(username, checking, taken);

  const next = (event: FormEvent) => {
    event.preventDefault();
    const problem = usernameProblem(username, taken);
    if (problem) setError(problem);
    else onNext();
  };

  return (
    <form className="auth-form" onSubmit={next} noValidate>
      <Field
        label="Username"
        placeholder="Choose a username"
        maxLength={USERNAME_MAX_LENGTH}
        autoComplete="username"
        autoFocus
        value={username}
        onChange={(event) => {
          onChange(event.target.value);
          setError('');
        }}
      >
        <span className="auth-field__hint">1-25 characters. Letters, numbers, hyphens, underscores only.</span>
        {status && <span className={`auth-status auth-status--${status.tone}`}>{status.text}</span>}
      </Field>
      <ErrorLine text={error} />
      <Button
        type="submit"
        colour={ButtonColor.YELLOW}
        width="100%"
        disabled={!isCheckableUsername(username) || taken === true || checking}
      >
        Next
      </Button>
      <p className="auth-aside">
        Already have an account? <LinkButton onClick={() => closeDialog(WANTS_SIGN_IN)}>Sign in</LinkButton>
      </p>
    </form>
  );
}

interface Credentials {
  email: string;
  password: string;
  confirmation: string;
  referralCode: string;
}

const noCredentials: Credentials = { email: '', password: '', confirmation: '', referralCode: '' };

interface CredentialsStepProps {
  username: string;
  fields: Credentials;
  setFields(change: (fields: Credentials) => Credentials): void;
  onBack(): void;
  onCreated(): void;
}

function CredentialsStep({ username, fields, setFields, onBack, onCreated }: CredentialsStepProps) {
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const { email, password, confirmation, referralCode } = fields;

  const edit = (name: keyof Credentials) => (event: { target: { value: string } }) =>
    setFields((current) => ({ ...current, [name]: event.target.value }));

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    const problem = credentialsProblem(email, password, confirmation);
    if (problem) {
      setError(problem);
      return;
    }
    setError('');
    setBusy(true);
    try {
      await useAuthStore.getState().register(username, email, password, referralCode || undefined);
      onCreated();
    } catch (failure) {
      setError(registrationFailure(failure));
      setBusy(false);
    }
  };

  return (
    <form className="auth-form" onSubmit={submit} noValidate>
      <Field label="Email" type="email" autoComplete="email" autoFocus value={email} onChange={edit('email')} />
      <Field
        label="Password"
        type="password"
        autoComplete="new-password"
        placeholder="Create a password"
        value={password}
        onChange={edit('password')}
      >
        <ul className="auth-checklist">
          {passwordChecks(password).map(({ label, met }) => (
            <li key={label} className={`auth-checklist__line${met ? ' auth-checklist__line--met' : ''}`}>
              <span aria-hidden="true">{met ? '✓' : '•'}</span> {label}
            </li>
          ))}
        </ul>
      </Field>
      <Field
        label="Confirm Password"
        type="password"
        autoComplete="new-password"
        placeholder="Confirm your password"
        value={confirmation}
        onChange={edit('confirmation')}
      />
      <Field
        label={
          <>
            Referral Code <span className="auth-field__optional">(optional)</span>
          </>
        }
        placeholder="Friend's username"
        value={referralCode}
        onChange={edit('referralCode')}
      />
      <ErrorLine text={error} />
      <Button
        type="submit"
        colour={ButtonColor.YELLOW}
        width="100%"
        disabled={busy || email === '' || !isAcceptablePassword(password) || confirmation !== password}
      >
        {busy ? 'Creating account...' : 'Create Account'}
      </Button>
      <p className="auth-aside">
        <LinkButton onClick={onBack}>Back</LinkButton>
      </p>
    </form>
  );
}

function VerifyStep({ email }: { email: string }) {
  return (
    <div className="auth-notice">
      <p>
        Account created! We've sent a verification email to <strong>{email}</strong>.
      </p>
      <p>Please check your inbox and click the verification link to activate your account, then sign in.</p>
      <ResendLink email={email} sentText="Verification email resent!" />
    </div>
  );
}

export function RegisterDialog() {
  const [step, setStep] = useState<Step>('username');
  const [username, setUsername] = useState('');
  // Kept across Back, so nothing typed is lost.
  const [credentials, setCredentials] = useState(noCredentials);

  return (
    <DialogLayout
      title="Create Account"
      buttons={
        <Button colour={ButtonColor.GRAY} compact onClick={() => closeDialog()}>
          {step === 'verify' ? 'Done' : 'Cancel'}
        </Button>
      }
    >
      <StepMarks step={step} />
      {step === 'username' && (
        <UsernameStep username={username} onChange={setUsername} onNext={() => setStep('credentials')} />
      )}
      {step === 'credentials' && (
        <CredentialsStep
          username={username}
          fields={credentials}
          setFields={setCredentials}
          onBack={() => setStep('username')}
          onCreated={() => setStep('verify')}
        />
      )}
      {step === 'verify' && <VerifyStep email={credentials.email} />}
    </DialogLayout>
  );
}
