import { useEffect, useState } from 'react';
import { useAuthStore } from './authStore';
import { isCheckableUsername } from './registrationRules';

export const USERNAME_CHECK_DELAY_MS = 500;

// Asks the service whether `username` is taken once the text has rested for 500 ms. An answer counts only
// for the text it was asked about; `checking` holds from the start of a check until that check ends.
export function useUsernameCheck(username: string): { checking: boolean; taken: boolean | null } {
  const [answer, setAnswer] = useState<{ username: string; taken: boolean } | null>(null);
  const [running, setRunning] = useState(0);

  useEffect(() => {
    if (!isCheckableUsername(username)) return;
    let current = true;
    const timer = setTimeout(() => {
      setRunning((count) => count + 1);
      useAuthStore
        .getState()
        .checkUsernameExists(username)
        .then(
          (taken) => current && setAnswer({ username, taken }),
          () => {}, // a failed check leaves the availability unknown
        )
        .finally(() => setRunning((count) => count - 1));
    }, USERNAME_CHECK_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
      setAnswer(null);
    };
  }, [username]);

  return { checking: running > 0, taken: answer?.username === username ? answer.taken : null };
}
