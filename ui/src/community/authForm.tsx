import { useId, useState, type InputHTMLAttributes, type ReactNode } from 'react';
import { useAuthStore } from './authStore';
import './auth.css';

// The pieces the sign-in and registration dialogs share.

interface FieldProps extends InputHTMLAttributes<HTMLInputElement> {
  label: ReactNode;
  children?: ReactNode;
}

// A labelled input with whatever goes under it (hints, a status line, a checklist).
export function Field({ label, children, ...input }: FieldProps) {
  const id = useId();
  return (
    <div className="auth-field">
      <label className="auth-field__label" htmlFor={id}>
        {label}
      </label>
      <input id={id} className="auth-field__input" {...input} />
      {children}
    </div>
  );
}

interface LinkButtonProps {
  onClick(): void;
  disabled?: boolean;
  children: ReactNode;
}

export function LinkButton({ onClick, disabled, children }: LinkButtonProps) {
  return (
    <button type="button" className="auth-link" onClick={onClick} disabled={disabled}>
      {children}
    </button>
  );
}

export function ErrorLine({ text }: { text: string }) {
  return text ? (
    <p className="auth-error" role="alert">
      {text}
    </p>
  ) : null;
}

// Sends the verification mail again; on success the link gives way to `sentText`, on failure it is usable again.
export function ResendLink({ email, sentText }: { email: string; sentText: string }) {
  const [state, setState] = useState<'idle' | 'sending' | 'sent'>('idle');
  if (state === 'sent') return <p className="auth-success">{sentText}</p>;
  const resend = async () => {
    setState('sending');
    try {
      await useAuthStore.getState().resendVerification(email);
      setState('sent');
    } catch {
      setState('idle');
    }
  };
  return (
    <LinkButton onClick={resend} disabled={state === 'sending'}>
      {state === 'sending' ? 'Sending...' : 'Resend verification email'}
    </LinkButton>
  );
}
