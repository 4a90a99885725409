import type { ReactNode } from 'react';
import { Navigate } from 'react-router';
import { useAuthStore } from '../community/authStore';

// A page for the signed-in player alone. With nobody signed in it sends the player to the start page,
// which is also where the user box's sign-out button, lying inside the link to the account page, ends.
export function SignedInOnly({ children }: { children: ReactNode }) {
  const user = useAuthStore((auth) => auth.user);
  return user ? children : <Navigate to="/" replace />;
}
